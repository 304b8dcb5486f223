#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace tabulex {

// A native bar chart of a workbook. Its data lie on the chart's own sheet as
// formulas over other sheets' cells (with their values cached), so that the
// chart follows the workbook's data when a cell changes.
struct XlsxChartSeries {
  QString name;
  std::vector<QString> formulas;  // per category, without "="
  std::vector<double> values;     // per category, the formulas' values now
};

struct XlsxChart {
  QString title;
  QString categoryTitle;
  QString valueTitle;
  QStringList categories;
  std::vector<XlsxChartSeries> series;
  bool stacked = false;
  bool horizontal = false;
  bool mirrored = false;  // values below zero are shown without sign (a pyramid)
};

// The cell reference of a sheet's cell for a formula: 'Sheet name'!$C$7.
QString xlsxCellReference(const QString& sheet, int column, int row);  // 0-based column, 1-based row
QString xlsxColumnName(int column);                                       // 0 → "A"

}  // namespace tabulex
