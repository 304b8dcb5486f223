#include "XlsxWriter.h"

#include "XlsxWorkbook.h"

namespace tabulex {

void XlsxWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  XlsxWorkbook book(path, qint64(content.rowCount()) * content.columnCount() > 2'000'000);
  book.addSheet(QString(), content, options);
  book.commit();
}

}  // namespace tabulex
