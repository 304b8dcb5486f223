#pragma once
#include <QDateTime>
#include <QFont>

#include "GridContent.h"
#include "PrinterPage.h"
#include "ReportLayout.h"
#include "ReportTitle.h"

class QPainter;
class QPrinter;
class QRectF;

namespace tabulex {

// Paints a grid report on a printer in two passes: the layout first (how many
// pages, which rows and columns on each), then every page with the report
// title, the column headers, the rows, the view's footer strip and the page
// header and footer texts. Columns keep their screen widths at 96 pixels per
// inch; the page set-up (paper, margins) is the printer's own.
class ReportRenderer {
 public:
  ReportRenderer(const GridContent& content, const ReportTitle& title, const PrinterPage& page);

  // First pass only.
  ReportLayout paginate(QPrinter& printer) const;
  // Both passes; returns the number of pages painted.
  int print(QPrinter& printer, const QDateTime& printedAt) const;

  // The font of the grid's cells and of the page header and footer texts.
  static QFont gridFont();

 private:
  struct Geometry;
  Geometry measure(QPrinter& printer) const;
  void paintPage(QPainter& painter, const Geometry& g, const ReportLayout& layout, int band, int rowPage,
                 const QDateTime& printedAt) const;
  void paintTitle(QPainter& painter, const Geometry& g) const;
  double paintHeaders(QPainter& painter, const Geometry& g, ReportLayout::Range columns, double y) const;
  double paintRows(QPainter& painter, const Geometry& g, ReportLayout::Range columns, ReportLayout::Range rows,
                   double y) const;
  void paintFooterStrip(QPainter& painter, const Geometry& g, ReportLayout::Range columns, double y) const;
  void paintPageTitles(QPainter& painter, const PageTitles& titles, const QRectF& band,
                       int pageNumber, int totalPages, const QDateTime& printedAt) const;

  const GridContent& content_;
  const ReportTitle& title_;
  const PrinterPage& page_;
};

}  // namespace tabulex
