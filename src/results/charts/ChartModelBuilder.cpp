#include "ChartModelBuilder.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <numeric>

#include "MemTable.h"
#include "SummaryRules.h"
#include "SummaryTables.h"

namespace tabulex {

namespace {

// A counter as the summary counts it: an empty cell reads 0.
double cell(const MemTable& table, int row, int field) {
  return field < 0 || table.isNull(row, field) ? 0 : table.value(row, field).toDouble();
}

ChartSeries seriesOf(const QString& name) {
  ChartSeries s;
  s.name = name;
  return s;
}

void addValue(ChartSeries& s, double value, ChartCellSource source) {
  s.values.push_back(value);
  s.sources.push_back(std::move(source));
}

// Rows of the age and schooling table: the age block is rows 0 to 4, the
// schooling levels 6 to 14 (each block is followed by its TOTAL row).
constexpr int kFirstAgeRow = 0;
constexpr int kAgeRows = 5;
constexpr int kFirstSchoolingRow = 6;
constexpr int kSchoolingRows = 9;
constexpr int kEdadEscolaridadRows = 16;

// Women and men of a block of rows of the age and schooling table.
void addSexSeries(ChartModel& m, const MemTable& table, int firstRow, int rows, bool menFirst) {
  const int label = table.fieldIndex(QStringLiteral("Caracteristicas"));
  const int insc[2] = {table.fieldIndex(QStringLiteral("Insc_F")), table.fieldIndex(QStringLiteral("Insc_M"))};
  const QString fields[2] = {QStringLiteral("Insc_F"), QStringLiteral("Insc_M")};
  const QString names[2] = {QStringLiteral("Mujeres"), QStringLiteral("Hombres")};
  if (table.rowCount() < kEdadEscolaridadRows) return;  // no run yet
  for (int r = firstRow; r < firstRow + rows; ++r) m.categories << table.value(r, label).toString().trimmed();
  for (int k = 0; k < 2; ++k) {
    const int sex = menFirst ? 1 - k : k;
    ChartSeries s = seriesOf(names[sex]);
    for (int r = firstRow; r < firstRow + rows; ++r) addValue(s, cell(table, r, insc[sex]), {fields[sex], {r}, {}, 0});
    m.series.push_back(std::move(s));
  }
}

}  // namespace

QStringList ChartModelBuilder::names() {
  return {QStringLiteral("Alumnos por tipo de servicio"), QStringLiteral("Pirámide de edades"),
          QStringLiteral("Resultados por autorización"), QStringLiteral("Escolaridad por sexo")};
}

ChartModel ChartModelBuilder::build(ChartKind kind, const SummaryTables& tables) {
  switch (kind) {
    case ChartKind::AlumnosPorServicio: return alumnosPorServicio(*tables.TablaServicios());
    case ChartKind::PiramideEdades: return piramideEdades(*tables.TablaEdadEscolaridad());
    case ChartKind::ResultadosPorAutorizacion: return resultadosPorAutorizacion(*tables.TablaAutorizaciones());
    case ChartKind::EscolaridadPorSexo: return escolaridadPorSexo(*tables.TablaEdadEscolaridad());
  }
  return {};
}

ChartModel ChartModelBuilder::alumnosPorServicio(const MemTable& servicios) {
  ChartModel m;
  m.kind = ChartKind::AlumnosPorServicio;
  m.name = names()[0];
  m.titleWord = QStringLiteral("Servicios ");
  m.table = QStringLiteral("Servicios");
  m.categoryTitle = QStringLiteral("Tipo de servicio");
  m.valueTitle = QStringLiteral("Alumnos");
  m.stacked = true;

  // The rows of each service type, in the order of the types.
  const int tipo = servicios.fieldIndex(QStringLiteral("TipoServicio"));
  const int mujeres = servicios.fieldIndex(QStringLiteral("Mujeres"));
  const int hombres = servicios.fieldIndex(QStringLiteral("Hombres"));
  std::map<int, std::vector<int>> rowsByType;
  for (int r = 0; r < servicios.rowCount(); ++r) rowsByType[static_cast<int>(cell(servicios, r, tipo))].push_back(r);

  ChartSeries women = seriesOf(QStringLiteral("Mujeres"));
  ChartSeries men = seriesOf(QStringLiteral("Hombres"));
  for (const auto& [type, rows] : rowsByType) {
    m.categories << summary::serviceName(type);
    double w = 0, h = 0;
    for (int r : rows) {
      w += cell(servicios, r, mujeres);
      h += cell(servicios, r, hombres);
    }
    addValue(women, w, {QStringLiteral("Mujeres"), rows, QStringLiteral("TipoServicio"), type});
    addValue(men, h, {QStringLiteral("Hombres"), rows, QStringLiteral("TipoServicio"), type});
    m.totals.push_back(w + h);
  }
  m.series.push_back(std::move(women));
  m.series.push_back(std::move(men));
  return m;
}

ChartModel ChartModelBuilder::piramideEdades(const MemTable& edadEscolaridad) {
  ChartModel m;
  m.kind = ChartKind::PiramideEdades;
  m.name = names()[1];
  m.titleWord = QStringLiteral("Edad y escolaridad ");
  m.table = QStringLiteral("Edad y Escolaridad");
  m.categoryTitle = QStringLiteral("Grupo de edad");
  m.valueTitle = QStringLiteral("Alumnos");
  m.horizontal = true;
  m.mirrored = true;
  addSexSeries(m, edadEscolaridad, kFirstAgeRow, kAgeRows, /*menFirst=*/true);
  return m;
}

ChartModel ChartModelBuilder::resultadosPorAutorizacion(const MemTable& autorizaciones, int totalRows) {
  ChartModel m;
  m.kind = ChartKind::ResultadosPorAutorizacion;
  m.name = names()[2];
  m.titleWord = QStringLiteral("Autorizaciones ");
  m.table = QStringLiteral("Autorizaciones");
  m.categoryTitle = QStringLiteral("Autorización");
  m.valueTitle = QStringLiteral("Alumnos");
  m.stacked = true;

  const int nalumnos = autorizaciones.fieldIndex(QStringLiteral("Nalumnos"));
  const int clave = autorizaciones.fieldIndex(QStringLiteral("Autorizacion"));
  std::vector<int> rows(autorizaciones.rowCount());
  std::iota(rows.begin(), rows.end(), 0);
  // The largest first; among equals the table's order. Only the shown ones
  // are sorted, so tens of thousands of rows cost one partial pass.
  const int shown = std::min<int>(kMaxAutorizaciones, static_cast<int>(rows.size()));
  std::partial_sort(rows.begin(), rows.begin() + shown, rows.end(), [&](int a, int b) {
    const double na = cell(autorizaciones, a, nalumnos), nb = cell(autorizaciones, b, nalumnos);
    return na != nb ? na > nb : a < b;
  });
  rows.resize(shown);
  const int left = std::max(totalRows, autorizaciones.rowCount()) - shown;
  if (left > 0) {
    m.note = left == 1 ? QStringLiteral("No se muestra 1 autorización con menos alumnos.")
                       : QStringLiteral("No se muestran %1 autorizaciones con menos alumnos.").arg(QLocale().toString(left));
  }

  for (int r : rows) m.categories << autorizaciones.value(r, clave).toString().trimmed();
  const std::pair<const char*, const char*> outcomes[] = {
      {"acreditados", "Acreditados"}, {"NoAcreditados", "No acreditados"}, {"Baja", "Bajas"}, {"EnCurso", "En curso"}};
  for (const auto& [field, name] : outcomes) {
    ChartSeries s = seriesOf(QString::fromUtf8(name));
    const int f = autorizaciones.fieldIndex(QString::fromLatin1(field));
    for (int r : rows) addValue(s, cell(autorizaciones, r, f), {QString::fromLatin1(field), {r}, {}, 0});
    m.series.push_back(std::move(s));
  }
  return m;
}

ChartModel ChartModelBuilder::escolaridadPorSexo(const MemTable& edadEscolaridad) {
  ChartModel m;
  m.kind = ChartKind::EscolaridadPorSexo;
  m.name = names()[3];
  m.titleWord = QStringLiteral("Edad y escolaridad ");
  m.table = QStringLiteral("Edad y Escolaridad");
  m.categoryTitle = QStringLiteral("Escolaridad");
  m.valueTitle = QStringLiteral("Alumnos");
  addSexSeries(m, edadEscolaridad, kFirstSchoolingRow, kSchoolingRows, /*menFirst=*/false);
  return m;
}

}  // namespace tabulex
