#pragma once
#include <QColor>
#include <QString>

namespace tabulex {

// The look of one text part of a grid report. Sizes in points.
struct PartStyle {
  QString Family;  // empty: the report's default family
  double PointSize = 8;
  bool Bold = false;
  QColor TextColor = Qt::black;
  QColor Fill;  // invalid: no fill
  bool operator==(const PartStyle&) const = default;
};

// What the report designer sets: the look of title, column headers, cells
// and the view's footer strip, which parts print, and how wide columns are.
struct ReportDesign {
  PartStyle Headers{QString(), 8, false, Qt::black, QColor(0xD4, 0xD0, 0xC8)};
  PartStyle Cells{QString(), 8, false, Qt::black, QColor()};
  PartStyle Footer{QString(), 8, false, Qt::black, QColor(0xD4, 0xD0, 0xC8)};
  QColor GridLineColor = QColor(0xA0, 0xA0, 0xA0);
  bool PrintTitle = true;
  bool PrintHeaders = true;
  bool PrintFooter = true;
  bool PrintGridLines = true;
  bool FitColumnsToWidth = false;  // otherwise columns keep their screen widths
  bool HeadersOnEveryPage = true;  // otherwise on the first row of pages only

  bool operator==(const ReportDesign&) const = default;
};

}  // namespace tabulex
