#include "ChartFileWriter.h"

#include "AtomicFile.h"
#include "ChartPicture.h"
#include "FileCreationError.h"

namespace tabulex {

namespace {
const char* const kExtensions[] = {"png", "svg", "pdf"};
}

QString ChartFileWriter::fileTypes() {
  return QStringLiteral("Imagen PNG|*.png|Dibujo SVG|*.svg|Documento PDF|*.pdf");
}

QString ChartFileWriter::extensionOfType(int filterIndex) {
  if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kExtensions))) return {};
  return QString::fromLatin1(kExtensions[filterIndex - 1]);
}

void ChartFileWriter::write(const QString& path, const QString& extension, const ChartPicture& picture) {
  const QString type = extension.toLower();
  QByteArray bytes;
  if (type == QLatin1String("png"))
    bytes = picture.png();
  else if (type == QLatin1String("svg"))
    bytes = picture.svg();
  else if (type == QLatin1String("pdf"))
    bytes = picture.pdf();
  else
    throw FileCreationError(path, QStringLiteral("el tipo %1 no es una imagen").arg(extension));
  if (bytes.isEmpty()) throw FileCreationError(path, QStringLiteral("no se pudo dibujar la gráfica"));
  AtomicFile file(path);
  file.write(bytes.constData(), bytes.size());
  file.commit();
}

}  // namespace tabulex
