#include "GridExport.h"

#include <QFileInfo>
#include <stdexcept>

#include "HtmlWriter.h"
#include "TextWriter.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"
#include "XmlWriter.h"

namespace tabulex {

QString replaceExtension(const QString& fileName, const QString& extension) {
  const QString ext = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
  const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot >= nameStart ? fileName.left(dot) : fileName;
  return stem + QLatin1Char('.') + ext;
}

std::unique_ptr<ExportWriter> writerForExtension(const QString& extension) {
  const QString ext = extension.toLower();
  if (ext == QLatin1String("html") || ext == QLatin1String("htm")) return std::make_unique<HtmlWriter>();
  if (ext == QLatin1String("xml")) return std::make_unique<XmlWriter>();
  if (ext == QLatin1String("xls")) return std::make_unique<XlsWriter>();
  if (ext == QLatin1String("txt")) return std::make_unique<TextWriter>();
  if (ext == QLatin1String("xlsx")) return std::make_unique<XlsxWriter>();
  return nullptr;
}

void exportGridToFile(const QString& fileName, const GridContent* grid, bool /*expand*/, bool /*saveAll*/,
                      bool nativeFormat, const QString& separator, const QString& beginString,
                      const QString& endString, const QString& fileExtension) {
  if (!grid) return;
  const QString path = fileExtension.isEmpty() ? fileName : replaceExtension(fileName, fileExtension);
  const QString type = fileExtension.isEmpty() ? QFileInfo(path).suffix() : fileExtension;
  const std::unique_ptr<ExportWriter> writer = writerForExtension(type.startsWith(QLatin1Char('.')) ? type.mid(1) : type);
  if (!writer) {
    throw std::invalid_argument(
        QStringLiteral("No se puede guardar %1: tipo de archivo desconocido \"%2\"").arg(path, type).toStdString());
  }
  ExportOptions options;
  options.nativeFormat = nativeFormat;
  options.separator = separator;
  options.beginString = beginString;
  options.endString = endString;
  writer->write(path, *grid, options);
}

}  // namespace tabulex
