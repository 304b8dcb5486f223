#pragma once
#include <functional>

#include "GridContent.h"
#include "ReportDesign.h"
#include "ReportLink.h"

namespace tabulex {

// A report link that renders one grid. The grid is given as a source that
// yields the grid's current content, so that the report is rebuilt at every
// preview and print.
class GridReportLink : public ReportLink {
 public:
  using ComponentSource = std::function<GridContent()>;

  explicit GridReportLink(QString name) : ReportLink(std::move(name)) {}

  // The grid printed; empty for none (the report then holds no grid).
  ComponentSource Component;
  ReportDesign Design;

  // Takes the grid's current content (empty without a grid).
  GridContent content() const;

 protected:
  std::unique_ptr<ReportPages> prepareBody(const tabulex::PrinterPage& page,
                                           const PageGeometry& geometry) const override;
};

}  // namespace tabulex
