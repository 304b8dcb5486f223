#pragma once
#include <QDateTime>
#include <functional>

#include "PrinterPage.h"
#include "ReportTitle.h"

class QPainter;
class QPrinter;
class QRectF;

namespace tabulex {

// Paints a picture report (a chart) on one page: the report title band at the
// top, the picture filling the rest of the printable area, and the page
// header and footer texts, as a grid report has them.
class PictureReportRenderer {
 public:
  using Picture = std::function<void(QPainter&, const QRectF&)>;

  PictureReportRenderer(const Picture& picture, const ReportTitle& title, const PrinterPage& page);

  // Returns the number of pages painted: 1.
  int print(QPrinter& printer, const QDateTime& printedAt) const;

 private:
  const Picture& picture_;
  const ReportTitle& title_;
  const PrinterPage& page_;
};

}  // namespace tabulex
