#include "GridReportLink.h"

#include "GridReportPages.h"
#include "PicturePages.h"

namespace tabulex {

GridContent GridReportLink::content() const {
  GridContent grid = Component ? Component() : GridContent{};
  // Without data there is nothing to read the rows from.
  if (!grid.dataset) grid.rows.clear();
  return grid;
}

std::unique_ptr<ReportPages> GridReportLink::prepareBody(const tabulex::PrinterPage& page,
                                                         const PageGeometry& geometry) const {
  if (Picture) return std::make_unique<PicturePages>(Picture, ReportTitle, page, geometry);
  return std::make_unique<GridReportPages>(content(), ReportTitle, Design, page, geometry);
}

}  // namespace tabulex
