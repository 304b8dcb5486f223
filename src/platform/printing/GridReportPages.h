#pragma once
#include <QFont>

#include "GridContent.h"
#include "PageGeometry.h"
#include "PrinterPage.h"
#include "ReportDesign.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "ReportTitle.h"

namespace tabulex {

// The pages of a grid report: the report title on the first row of pages,
// the column headers, the rows with their lines and the view's footer strip
// after the last row. Laid out by arithmetic when made (throws PrintingError
// when the margins leave no room for one row); a page is painted only when
// asked for.
class GridReportPages : public ReportPages {
 public:
  GridReportPages(GridContent content, const ReportTitle& title, const ReportDesign& design, const PrinterPage& page,
                  const PageGeometry& geometry);

  const PageGeometry& geometry() const override { return geometry_; }
  int pageCount() const override { return layout_.pageCount(); }
  int pagesWide() const override { return static_cast<int>(layout_.bands().size()); }
  void paintPage(QPainter& painter, int index) const override;

  const ReportLayout& layout() const { return layout_; }
  // The scale the grid is printed at (1 = screen widths at 96 pixels per inch).
  double scale() const { return scale_; }

 private:
  void measure(double scale);
  void paintTitle(QPainter& painter) const;
  double paintHeaders(QPainter& painter, ReportLayout::Range columns, double y) const;
  double paintRows(QPainter& painter, ReportLayout::Range columns, ReportLayout::Range rows, double y) const;
  void paintFooterStrip(QPainter& painter, ReportLayout::Range columns, double y) const;
  QColor ink(const QColor& color) const;

  GridContent content_;
  ReportTitle title_;
  ReportDesign design_;
  bool gray_;
  PageGeometry geometry_;
  double scale_ = 1;
  double padding_ = 0;
  double lineWidth_ = 1;
  QFont headerFont_, cellFont_, footerFont_, titleFont_;
  bool printsTitle_ = false;
  ReportLayout::Metrics metrics_;
  ReportLayout layout_;
};

}  // namespace tabulex
