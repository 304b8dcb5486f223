#include "GridReportLink.h"

#include "PictureReportRenderer.h"
#include "ReportRenderer.h"

namespace tabulex {

GridContent GridReportLink::content() const {
  GridContent grid = Component ? Component() : GridContent{};
  // Without data there is nothing to read the rows from.
  if (!grid.dataset) grid.rows.clear();
  return grid;
}

int GridReportLink::paint(QPrinter& printer, const QDateTime& printedAt) const {
  if (Picture) return PictureReportRenderer(Picture, ReportTitle, PrinterPage).print(printer, printedAt);
  const GridContent grid = content();
  return ReportRenderer(grid, ReportTitle, PrinterPage).print(printer, printedAt);
}

}  // namespace tabulex
