#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace tabulex {

class PrinterPage;

// Where things go on a sheet, in report units: dots of 1/1200 inch, with the
// origin at the paper's top left corner. Preview, print and PDF all lay the
// report out in these units and only scale them to their device, so the
// pages on screen are the pages on paper.
struct PageGeometry {
  static constexpr double kDotsPerInch = 1200.0;

  QPageSize paperSize;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paper;             // oriented sheet
  QRectF content;           // inside the margins
  double headerTop = 0;     // top of the page header texts
  double footerBottom = 0;  // bottom of the page footer texts

  // The geometry of a page set-up. Throws PrintingError for an unknown paper
  // or margins that leave no room on the sheet.
  static PageGeometry of(const PrinterPage& page);

  static double fromMillimetres(double mm) { return mm / 25.4 * kDotsPerInch; }
  static double toMillimetres(double dots) { return dots / kDotsPerInch * 25.4; }
  static double fromThousandths(int thousandthsOfMm) { return fromMillimetres(thousandthsOfMm / 1000.0); }
  // Pixel size of a font of `points` in report units.
  static int pixelsForPoints(double points) { return qRound(points * kDotsPerInch / 72.0); }
  // Report units per pixel of the grid on screen (96 pixels per inch).
  static constexpr double kDotsPerScreenPixel = kDotsPerInch / 96.0;
};

}  // namespace tabulex
