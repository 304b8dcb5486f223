// The charts' data read from the summary tables: every value a chart shows
// is the table's cell (or the sum of the cells) its source names.
#include <gtest/gtest.h>

#include <memory>

#include "ChartFixture.h"
#include "ChartModelBuilder.h"

using namespace tabulex;
using namespace tabulex::charttest;

namespace {

const MemTable& tableOf(const SummaryTables& t, const ChartModel& m) {
  if (m.table == QLatin1String("Servicios")) return *t.TablaServicios();
  if (m.table == QLatin1String("Autorizaciones")) return *t.TablaAutorizaciones();
  return *t.TablaEdadEscolaridad();
}

// The value a source names, read straight from the table.
double sourceValue(const MemTable& table, const ChartCellSource& source) {
  const int f = table.fieldIndex(source.field);
  EXPECT_GE(f, 0) << source.field.toStdString();
  double sum = 0;
  for (int r : source.rows) sum += table.isNull(r, f) ? 0 : table.value(r, f).toDouble();
  if (!source.groupField.isEmpty()) {
    // A group names every row of its value and no other.
    const int g = table.fieldIndex(source.groupField);
    std::vector<int> expected;
    for (int r = 0; r < table.rowCount(); ++r)
      if (table.value(r, g).toInt() == source.groupValue) expected.push_back(r);
    EXPECT_EQ(source.rows, expected);
  }
  return sum;
}

std::vector<double> valuesOf(const ChartModel& m, const QString& series) {
  for (const ChartSeries& s : m.series)
    if (s.name == series) return s.values;
  ADD_FAILURE() << "no series " << series.toStdString();
  return {};
}

TEST(ChartModelTest, EverySeriesValueIsTheTableCellItNames) {
  const SummarisedCampus campus;
  for (int k = 0; k < kChartKindCount; ++k) {
    const ChartModel m = ChartModelBuilder::build(static_cast<ChartKind>(k), campus.tables);
    SCOPED_TRACE(m.name.toStdString());
    ASSERT_FALSE(m.categories.isEmpty());
    for (const ChartSeries& s : m.series) {
      ASSERT_EQ(s.values.size(), static_cast<size_t>(m.categories.size()));
      ASSERT_EQ(s.sources.size(), s.values.size());
      for (size_t c = 0; c < s.values.size(); ++c)
        EXPECT_EQ(s.values[c], sourceValue(tableOf(campus.tables, m), s.sources[c])) << s.name.toStdString() << " " << c;
    }
  }
}

// The same values written out by hand from the fixture, so that a source
// pointing at the wrong cells cannot agree with itself.
TEST(ChartModelTest, TheFourChartsOfTheFixture) {
  const SummarisedCampus campus;
  const ChartModel servicios = ChartModelBuilder::build(ChartKind::AlumnosPorServicio, campus.tables);
  EXPECT_EQ(servicios.categories, (QStringList{"TRADICIONAL", "CAE"}));
  EXPECT_EQ(valuesOf(servicios, "Mujeres"), (std::vector<double>{3, 2}));
  EXPECT_EQ(valuesOf(servicios, "Hombres"), (std::vector<double>{3, 1}));
  EXPECT_EQ(servicios.totals, (std::vector<double>{6, 3}));
  EXPECT_TRUE(servicios.stacked);

  const ChartModel piramide = ChartModelBuilder::build(ChartKind::PiramideEdades, campus.tables);
  EXPECT_EQ(piramide.categories, (QStringList{"<14", "15-18", "19-24", "25-34", "35>"}));
  ASSERT_EQ(piramide.series.size(), 2u);
  EXPECT_EQ(piramide.series[0].name, "Hombres") << "men on the left";
  EXPECT_EQ(valuesOf(piramide, "Hombres"), (std::vector<double>{1, 0, 2, 0, 1}));
  EXPECT_EQ(valuesOf(piramide, "Mujeres"), (std::vector<double>{0, 1, 1, 1, 2}));
  EXPECT_TRUE(piramide.mirrored && piramide.horizontal);

  const ChartModel resultados = ChartModelBuilder::build(ChartKind::ResultadosPorAutorizacion, campus.tables);
  EXPECT_EQ(resultados.categories, (QStringList{"A1", "A3", "A2"})) << "most students first";
  EXPECT_EQ(valuesOf(resultados, "Acreditados"), (std::vector<double>{2, 1, 1}));
  EXPECT_EQ(valuesOf(resultados, "No acreditados"), (std::vector<double>{0, 0, 1})) << "an empty counter reads 0";
  EXPECT_EQ(valuesOf(resultados, "Bajas"), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(valuesOf(resultados, "En curso"), (std::vector<double>{1, 2, 0}));
  EXPECT_TRUE(resultados.note.isEmpty());

  const ChartModel escolaridad = ChartModelBuilder::build(ChartKind::EscolaridadPorSexo, campus.tables);
  EXPECT_EQ(escolaridad.categories, (QStringList{"Prim I", "Prim C", "Secun I", "Secun C", "MedSup I", "MEdSup C",
                                                 "Super I", "Super C", "Posgrado"}));
  EXPECT_EQ(valuesOf(escolaridad, "Mujeres"), (std::vector<double>{0, 0, 1, 0, 1, 1, 1, 0, 1}));
  EXPECT_EQ(valuesOf(escolaridad, "Hombres"), (std::vector<double>{1, 0, 0, 1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(escolaridad.title("Inscritos en X"), "Edad y escolaridad Inscritos en X");
}

TEST(ChartModelTest, BeforeAnyRunTheChartsHaveNoBars) {
  const SummaryTables empty;
  for (int k = 0; k < kChartKindCount; ++k) {
    const ChartModel m = ChartModelBuilder::build(static_cast<ChartKind>(k), empty);
    EXPECT_TRUE(m.categories.isEmpty()) << m.name.toStdString();
    EXPECT_TRUE(m.isEmpty());
  }
}

// Many authorizations: the 25 with most students, largest first, and a note
// on how many are left out.
TEST(ChartModelTest, ResultadosShowsTheLargestAuthorizationsAndCountsTheRest) {
  for (const int count : {25, 26, 20000}) {
    SCOPED_TRACE(count);
    std::unique_ptr<MemTable> t(SummaryTables::createTablaAutorizaciones(nullptr));
    for (int i = 0; i < count; ++i) {
      t->Append();
      t->FieldByName("Autorizacion").SetAsString(QStringLiteral("A%1").arg(i));
      t->FieldByName("Nalumnos").SetAsInteger((i * 7919) % 1000);  // scattered sizes
      t->FieldByName("acreditados").SetAsInteger((i * 7919) % 1000);
      t->Post();
    }
    const ChartModel m = ChartModelBuilder::resultadosPorAutorizacion(*t);
    ASSERT_EQ(m.categories.size(), 25);
    std::vector<int> sizes;
    for (int r = 0; r < count; ++r) sizes.push_back((r * 7919) % 1000);
    std::sort(sizes.rbegin(), sizes.rend());
    const std::vector<double> acreditados = valuesOf(m, "Acreditados");
    for (int i = 0; i < 25; ++i) EXPECT_EQ(acreditados[i], sizes[i]) << i;
    if (count == 25) EXPECT_TRUE(m.note.isEmpty());
    if (count == 26) EXPECT_EQ(m.note, "No se muestra 1 autorización con menos alumnos.");
    if (count == 20000) EXPECT_TRUE(m.note.startsWith("No se muestran 19")) << m.note.toStdString();
  }
}

}  // namespace
