#pragma once
#include <QString>
#include <string>
#include <vector>

#include "XlsxChart.h"

namespace tabulex::xlsx_chart_parts {

// The parts of a worksheet that holds charts: the worksheet (each chart's
// data block: a title row, a header row, one row per category, formulas
// with cached values), its drawing with one anchor per chart beside its
// block, and the charts, numbered from `firstChart` (1-based) in the package.

struct Layout {
  int firstRow;  // 1-based row of each block's title row
};
std::vector<Layout> layout(const std::vector<XlsxChart>& charts);

std::string worksheet(const QString& sheetName, const std::vector<XlsxChart>& charts);
std::string worksheetRelationships(int drawingNumber);
std::string drawing(const std::vector<XlsxChart>& charts);
std::string drawingRelationships(int firstChart, int chartCount);
std::string chart(const QString& sheetName, const XlsxChart& chart, int firstRow);

// Content type overrides of one drawing and its charts.
std::string contentTypeOverrides(int drawingNumber, int firstChart, int chartCount);

}  // namespace tabulex::xlsx_chart_parts
