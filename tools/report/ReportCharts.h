#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "ChartModel.h"
#include "ChartWorkbook.h"

namespace tabulex {
class SummaryTables;
class XlsxWorkbook;
}  // namespace tabulex

namespace tabulex::report {

class ReportOutput;

// --graficas: the four charts of a report (a campus, or "Instituto").
class ReportCharts {
 public:
  // The part of each chart's file name: "PL07-Grafica-Servicios.png".
  static QStringList fileParts();  // in ChartKind order

  // PNG and SVG of each chart beside the report's other files, titled with
  // the table's title word and `caption`. Returns the paths written.
  static QStringList writePictures(const ReportOutput& output, const QString& name, const std::vector<ChartModel>& models,
                                   const QString& caption);

  // The "Gráficas" sheet: native charts over the summary sheets' cells (a
  // title row and the header row above each sheet's data).
  static void addChartSheet(XlsxWorkbook& book, const SummaryTables& tables,
                            const ChartWorkbook::AutorizacionesTop& top = {});
};

}  // namespace tabulex::report
