#include "ReportGrids.h"

#include "MemTable.h"
#include "SummaryTables.h"

namespace tabulex::report {

namespace {
constexpr int kDefaultWidth = 64;  // the grid's default column width, in pixels
}

GridContent datasetGrid(const Dataset& dataset, const QHash<QString, int>& widths) {
  GridContent grid;
  grid.dataset = &dataset;
  for (int f = 0; f < dataset.fieldCount(); ++f) {
    const FieldDef def = dataset.field(f);
    grid.columns.push_back({def.name, f, def.type, widths.value(def.name, kDefaultWidth)});
  }
  const int rows = dataset.rowCount();
  grid.rows.resize(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) grid.rows[static_cast<size_t>(r)] = r;
  return grid;
}

QHash<QString, int> autorizacionesWidths() {
  return {{QStringLiteral("Curso"), 265},
          {QStringLiteral("Especialidad"), 213},
          {QStringLiteral("Area"), 178},
          {QStringLiteral("ClaveCorta"), 69},
          {QStringLiteral("TipoServicio"), 69}};
}

QHash<QString, int> serviciosWidths() {
  return {{QStringLiteral("Curso"), 259}, {QStringLiteral("Area"), 172}, {QStringLiteral("Especialidad"), 212}};
}

std::unique_ptr<MemTable> codeTable(const QStringList& lines) {
  auto table = std::make_unique<MemTable>();
  table->addField(QStringLiteral("Codigo"), FieldType::Text, 255, false);
  table->open();
  MemField line = table->FieldByName(QStringLiteral("Codigo"));
  for (const QString& text : lines) {
    table->Append();
    line.SetAsString(text);
    table->Post();
  }
  return table;
}

std::vector<NamedGrid> summaryGrids(const SummaryTables& tables) {
  return {{QStringLiteral("Autorizaciones"), datasetGrid(*tables.TablaAutorizaciones(), autorizacionesWidths())},
          {QStringLiteral("Servicios"), datasetGrid(*tables.TablaServicios(), serviciosWidths())},
          {QStringLiteral("Edad y Escolaridad"), datasetGrid(*tables.TablaEdadEscolaridad())}};
}

}  // namespace tabulex::report
