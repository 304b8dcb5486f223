#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace tabulex {

// The four charts of the "Gráficas" page, in the order of its drop-down.
enum class ChartKind { AlumnosPorServicio = 0, PiramideEdades, ResultadosPorAutorizacion, EscolaridadPorSexo };
constexpr int kChartKindCount = 4;

// Where one value of a chart comes from: the sum of a field over rows of a
// summary table, so that a workbook can point its chart at the same cells.
// With `groupField` set the rows are every row whose groupField holds
// `groupValue` (a sum by service type); otherwise exactly `rows`.
struct ChartCellSource {
  QString field;
  std::vector<int> rows;  // 0-based rows of the table
  QString groupField;
  int groupValue = 0;
};

struct ChartSeries {
  QString name;
  std::vector<double> values;             // one per category
  std::vector<ChartCellSource> sources;   // one per category
};

// A chart as data, without drawing: what each bar stands for and its value.
// Built from the summary tables by ChartModelBuilder; drawn by ChartFactory;
// written as a native workbook chart by the report tool.
struct ChartModel {
  ChartKind kind = ChartKind::AlumnosPorServicio;
  QString name;        // "Alumnos por tipo de servicio"
  QString titleWord;   // the print title word of the source table, with its blank
  QString table;       // the source table's grid name: "Servicios", "Autorizaciones", "Edad y Escolaridad"
  QString categoryTitle;
  QString valueTitle;
  QStringList categories;
  std::vector<ChartSeries> series;
  bool stacked = false;     // series stacked on one bar per category
  bool horizontal = false;  // bars run from left to right
  bool mirrored = false;    // the first series drawn to the left of zero (a pyramid)
  std::vector<double> totals;  // a total written at the end of each bar, when not empty
  QString note;              // what the chart leaves out, when it does

  bool isEmpty() const {
    for (const ChartSeries& s : series)
      for (double v : s.values)
        if (v != 0) return false;
    return true;
  }
  // The print title: the table's title word followed by the window's caption.
  QString title(const QString& caption) const { return titleWord + caption; }
};

}  // namespace tabulex
