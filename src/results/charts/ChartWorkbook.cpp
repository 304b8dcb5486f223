#include "ChartWorkbook.h"

#include "ChartModelBuilder.h"
#include "MemTable.h"
#include "SummaryTables.h"
#include "XlsxWorkbook.h"

namespace tabulex {

namespace {

const MemTable& tableOf(const SummaryTables& tables, const ChartModel& m) {
  if (m.table == QLatin1String("Servicios")) return *tables.TablaServicios();
  if (m.table == QLatin1String("Autorizaciones")) return *tables.TablaAutorizaciones();
  return *tables.TablaEdadEscolaridad();
}

QString formulaOf(const MemTable& table, const QString& sheet, const ChartCellSource& source, int firstDataRow) {
  const int column = table.fieldIndex(source.field);
  if (!source.groupField.isEmpty()) {
    // A sum by service type follows the sheet even when its rows are edited.
    const int last = firstDataRow + std::max(table.rowCount(), 1) - 1;
    auto range = [&](int col) {
      return xlsxCellReference(sheet, col, firstDataRow) + QStringLiteral(":$") + xlsxColumnName(col) + QLatin1Char('$') +
             QString::number(last);
    };
    return QStringLiteral("SUMIF(%1,%2,%3)")
        .arg(range(table.fieldIndex(source.groupField)))
        .arg(source.groupValue)
        .arg(range(column));
  }
  QStringList cells;
  for (int r : source.rows) cells << xlsxCellReference(sheet, column, firstDataRow + r);
  return cells.isEmpty() ? QStringLiteral("0") : cells.join(QLatin1Char('+'));
}

}  // namespace

QString ChartWorkbook::sheetName() { return QStringLiteral("Gráficas"); }

std::vector<ChartModel> ChartWorkbook::models(const SummaryTables& tables, const AutorizacionesTop& top) {
  std::vector<ChartModel> out;
  for (int k = 0; k < kChartKindCount; ++k) {
    const auto kind = static_cast<ChartKind>(k);
    if (kind == ChartKind::ResultadosPorAutorizacion && top.rows) {
      ChartModel m = ChartModelBuilder::resultadosPorAutorizacion(*top.rows, top.total);
      // Sources name the rows of the sheet, not of the short list.
      for (ChartSeries& s : m.series)
        for (ChartCellSource& source : s.sources)
          for (int& r : source.rows) r = top.sheetRows.at(r);
      out.push_back(std::move(m));
    } else {
      out.push_back(ChartModelBuilder::build(kind, tables));
    }
  }
  return out;
}

std::vector<XlsxChart> ChartWorkbook::charts(const SummaryTables& tables, int firstDataRow, const AutorizacionesTop& top) {
  std::vector<XlsxChart> out;
  for (const ChartModel& m : models(tables, top)) {
    const MemTable& table = tableOf(tables, m);
    const QString sheet = XlsxWorkbook::sheetNameFor(m.table);
    XlsxChart c;
    c.title = m.note.isEmpty() ? m.name : m.name + QStringLiteral(" (") + m.note + QLatin1Char(')');
    c.categoryTitle = m.categoryTitle;
    c.valueTitle = m.valueTitle;
    c.categories = m.categories;
    c.stacked = m.stacked;
    c.horizontal = m.horizontal;
    c.mirrored = m.mirrored;
    for (size_t s = 0; s < m.series.size(); ++s) {
      const bool negated = m.mirrored && s == 0;  // drawn to the left of zero
      XlsxChartSeries series;
      series.name = m.series[s].name;
      for (size_t i = 0; i < m.series[s].values.size(); ++i) {
        const QString formula = formulaOf(table, sheet, m.series[s].sources[i], firstDataRow);
        series.formulas.push_back(negated ? QStringLiteral("-(") + formula + QLatin1Char(')') : formula);
        series.values.push_back(negated ? -m.series[s].values[i] : m.series[s].values[i]);
      }
      c.series.push_back(std::move(series));
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace tabulex
