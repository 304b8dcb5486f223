#pragma once
#include <functional>

#include "GridContent.h"
#include "ReportDesign.h"
#include "ReportLink.h"

class QPainter;
class QRectF;

namespace tabulex {

// A report link that renders one grid, or a picture (a chart) on one page.
// The grid is given as a source that yields the grid's current content, so
// that the report is rebuilt at every preview and print.
class GridReportLink : public ReportLink {
 public:
  using ComponentSource = std::function<GridContent()>;
  // Paints a picture (a chart) into the rectangle it is given.
  using PictureSource = std::function<void(QPainter&, const QRectF&)>;

  explicit GridReportLink(QString name) : ReportLink(std::move(name)) {}

  // The grid printed; empty for none (the report then holds no grid).
  ComponentSource Component;
  // When set, the report is this picture on one page instead of the grid.
  PictureSource Picture;
  ReportDesign Design;

  // Takes the grid's current content (empty without a grid).
  GridContent content() const;

 protected:
  std::unique_ptr<ReportPages> prepareBody(const tabulex::PrinterPage& page,
                                           const PageGeometry& geometry) const override;
};

}  // namespace tabulex
