#pragma once
#include <QString>
#include <vector>

#include "ChartModel.h"
#include "XlsxChart.h"

namespace tabulex {

class MemTable;
class SummaryTables;

// TablaAutorizaciones when only its largest rows are at hand (a sheet
// written in parts): those rows, their rows (0-based) among the sheet's data
// and the sheet's row count.
struct ChartAutorizacionesTop {
  const MemTable* rows = nullptr;
  std::vector<int> sheetRows;
  int total = 0;
};

// The four charts as native workbook charts, for a workbook whose sheets
// "Autorizaciones", "Servicios" and "Edad y Escolaridad" hold the summary
// tables, every field a column in field order, the first row of data at
// `firstDataRow` (1-based; 3 below a title row and the header row). Each
// value becomes a formula over those sheets' cells.
class ChartWorkbook {
 public:
  static QString sheetName();  // "Gráficas"
  using AutorizacionesTop = ChartAutorizacionesTop;
  // `top`, when given, stands for TablaAutorizaciones.
  static std::vector<XlsxChart> charts(const SummaryTables& tables, int firstDataRow,
                                       const AutorizacionesTop& top = {});
  // The four chart models, with `top` standing for TablaAutorizaciones as above.
  static std::vector<ChartModel> models(const SummaryTables& tables, const AutorizacionesTop& top = {});
};

}  // namespace tabulex
