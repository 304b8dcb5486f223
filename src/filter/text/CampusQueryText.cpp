#include "CampusQueryText.h"

#include <algorithm>

#include "SqlQuoting.h"

namespace tabulex::filter {

QStringList campusQueryLines(const QString& defaultFolder) {
  return {
      QStringLiteral("Select"),
      QStringLiteral(" Planteles.ClaveCorta "),
      QStringLiteral(",Planteles.Clave"),
      QStringLiteral(",Planteles.CTipo"),
      QStringLiteral(",Municipios.Municipio"),
      QStringLiteral("From Planteles"),
      QStringLiteral("Left Join \"") + doubleQuotedContent(defaultFolder) +
          QStringLiteral("\\Municipios\" on (Planteles.CEstado=Municipios.CEstado)and"
                         "(Planteles.CMunicipio=Municipios.Clave)"),
  };
}

QString folderOfFile(const QString& fileName) {
#ifdef Q_OS_WIN
  // A backslash, a slash, or the colon of a bare drive ("C:file").
  const qsizetype cut = std::max({fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')),
                                  fileName.lastIndexOf(QLatin1Char(':'))});
#else
  const qsizetype cut = fileName.lastIndexOf(QLatin1Char('/'));
#endif
  return fileName.left(cut + 1);
}

}  // namespace tabulex::filter
