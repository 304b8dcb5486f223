#pragma once
#include <QFont>
#include <functional>

#include "PageGeometry.h"
#include "PrinterPage.h"
#include "ReportPages.h"
#include "ReportTitle.h"

class QRectF;

namespace tabulex {

// A picture report (a chart) on one page: the report title band at the top
// of the printable area and the picture filling the rest.
class PicturePages : public ReportPages {
 public:
  using Picture = std::function<void(QPainter&, const QRectF&)>;

  PicturePages(Picture picture, const ReportTitle& title, const PrinterPage& page, const PageGeometry& geometry);

  const PageGeometry& geometry() const override { return geometry_; }
  int pageCount() const override { return 1; }
  void paintPage(QPainter& painter, int index) const override;

 private:
  Picture picture_;
  ReportTitle title_;
  bool gray_;
  PageGeometry geometry_;
  QFont titleFont_;
  double titleHeight_ = 0;
};

}  // namespace tabulex
