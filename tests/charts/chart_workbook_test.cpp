// The charts as workbook charts: each value a formula over the summary
// sheets' cells (the report's sheets: a title row, the header row, then the
// rows of the table, every field a column).
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "ChartWorkbook.h"
#include "XlsxChart.h"

using namespace tabulex;
using namespace tabulex::charttest;

namespace {

TEST(XlsxChartTest, ColumnNamesAndQuotedReferences) {
  const std::pair<int, const char*> columns[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [index, name] : columns) EXPECT_EQ(xlsxColumnName(index), name) << index;
  EXPECT_EQ(xlsxCellReference("Servicios", 11, 3), "'Servicios'!$L$3");
  EXPECT_EQ(xlsxCellReference("Plan d'O", 0, 12), "'Plan d''O'!$A$12") << "an apostrophe is doubled";
}

TEST(ChartWorkbookTest, FormulasPointAtTheSummaryCells) {
  const SummarisedCampus campus;
  const std::vector<XlsxChart> charts = ChartWorkbook::charts(campus.tables, 3);
  ASSERT_EQ(charts.size(), 4u);

  // Services: a sum by service type over the whole sheet (Mujeres is field 11, L).
  const XlsxChart& servicios = charts[0];
  EXPECT_EQ(servicios.categories, (QStringList{"TRADICIONAL", "CAE"}));
  EXPECT_EQ(servicios.series[0].formulas[0], "SUMIF('Servicios'!$B$3:$B$4,1,'Servicios'!$L$3:$L$4)");
  EXPECT_EQ(servicios.series[1].formulas[1], "SUMIF('Servicios'!$B$3:$B$4,5,'Servicios'!$K$3:$K$4)");
  EXPECT_EQ(servicios.series[0].values, (std::vector<double>{3, 2}));

  // The pyramid: men to the left, as negated cells of the first age rows.
  const XlsxChart& piramide = charts[1];
  EXPECT_TRUE(piramide.mirrored && piramide.horizontal);
  EXPECT_EQ(piramide.series[0].formulas[0], "-('Edad y Escolaridad'!$C$3)");
  EXPECT_EQ(piramide.series[0].values[2], -2);
  EXPECT_EQ(piramide.series[1].formulas[4], "'Edad y Escolaridad'!$B$7");

  // Authorizations: the row of each authorization (A3 is the table's third row).
  const XlsxChart& resultados = charts[2];
  EXPECT_EQ(resultados.categories, (QStringList{"A1", "A3", "A2"}));
  EXPECT_EQ(resultados.series[3].formulas[1], "'Autorizaciones'!$O$5") << "EnCurso of A3";

  // Schooling: the nine level rows below the age block and its TOTAL.
  EXPECT_EQ(charts[3].series[0].formulas.front(), "'Edad y Escolaridad'!$B$9");
  EXPECT_EQ(charts[3].series[1].formulas.back(), "'Edad y Escolaridad'!$C$17");
}

}  // namespace
