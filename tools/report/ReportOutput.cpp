#include "ReportOutput.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include "ReportOptions.h"
#include "StaleTemporaries.h"

namespace tabulex::report {

ReportOutput::ReportOutput(const QString& salida, const QString& tipo) : tipo_(tipo) {
  const QFileInfo info(salida);
  const bool named = !info.isDir() && ReportOptions::tipos().contains(info.suffix().toLower());
  if (named) {
    folder_ = info.path();
    prefix_ = info.completeBaseName() + QLatin1Char('-');
  } else {
    folder_ = salida;
  }
  folder_ = QDir::cleanPath(folder_);
}

QString ReportOutput::workbookPath(const QString& name) const {
  return folder_ + QLatin1Char('/') + prefix_ + safeName(name) + QLatin1Char('.') + tipo_;
}

QString ReportOutput::gridPath(const QString& name, const QString& grid) const {
  return folder_ + QLatin1Char('/') + prefix_ + safeName(name) + QLatin1Char('-') + grid + QLatin1Char('.') + tipo_;
}

void ReportOutput::prepareFolder() const {
  if (!QDir().mkpath(folder_))
    throw std::runtime_error(QStringLiteral("No se puede crear la carpeta de salida %1").arg(folder_).toStdString());
  removeStaleTemporaries(folder_);
}

QString ReportOutput::safeName(const QString& key) {
  QString name = key.trimmed();
  for (QChar& c : name) {
    if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(' '))) c = QLatin1Char('_');
  }
  return name.isEmpty() ? QStringLiteral("_") : name;
}

}  // namespace tabulex::report
