#include "ReportFiles.h"

#include <memory>

#include "FileBatch.h"
#include "GridExport.h"
#include "ReportOutput.h"
#include "XlsxWorkbook.h"

namespace tabulex::report {

namespace {

bool isLarge(const std::vector<NamedGrid>& grids) {
  qint64 cells = 0;
  for (const NamedGrid& g : grids) cells += qint64(g.content.rowCount()) * g.content.columnCount();
  return cells > 2'000'000;
}

}  // namespace

ExportOptions reportExportOptions(const QString& tipo, const QString& title) {
  ExportOptions options;
  options.nativeFormat = tipo == QLatin1String("xls") || tipo == QLatin1String("xlsx");
  if (tipo == QLatin1String("txt")) options.separator = QStringLiteral(",");
  options.title = title;
  return options;
}

QStringList writeReportFiles(const ReportOutput& output, const QString& name, const std::vector<NamedGrid>& grids,
                             const QString& title, const std::function<void(XlsxWorkbook&)>& moreSheets) {
  const ExportOptions options = reportExportOptions(output.tipo(), title);
  output.prepareFolder();
  FileBatch batch;
  if (output.isWorkbook()) {
    const QString path = output.workbookPath(name);
    XlsxWorkbook book(path, isLarge(grids));
    for (const NamedGrid& grid : grids) book.addSheet(grid.name, grid.content, options);
    if (moreSheets) moreSheets(book);
    book.commit();
    batch.commit();
    return {path};
  }
  QStringList written;
  const std::unique_ptr<ExportWriter> writer = writerForExtension(output.tipo());
  for (const NamedGrid& grid : grids) {
    const QString path = output.gridPath(name, grid.name);
    writer->write(path, grid.content, options);
    written << path;
  }
  batch.commit();
  return written;
}

}  // namespace tabulex::report
