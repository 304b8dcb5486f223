#include "InstituteTotals.h"

#include <QVariant>
#include <stdexcept>

#include "MemTable.h"

namespace tabulex::report {

namespace {

// Sets a field of the current (appended or edited) row from a stored value.
void setValue(MemField field, const QVariant& value, FieldType type) {
  if (!value.isValid()) {
    field.Clear();
    return;
  }
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
      field.SetAsInteger(value.toLongLong());
      break;
    case FieldType::Float:
      field.SetAsFloat(value.toDouble());
      break;
    default:
      field.SetAsString(value.toString());
      break;
  }
}

void appendCopy(MemTable& to, const MemTable& from, int row) {
  to.Append();
  for (int f = 0; f < from.fieldCount(); ++f) setValue(MemField(&to, f), from.value(row, f), from.field(f).type);
  to.Post();
}

}  // namespace

QStringList InstituteTotals::servicioCounters() {
  return {QStringLiteral("Grupos"), QStringLiteral("NAlumnos"), QStringLiteral("Hombres"), QStringLiteral("Mujeres"),
          QStringLiteral("18oMenos"), QStringLiteral("19-24"), QStringLiteral("25-34"), QStringLiteral("35-44"),
          QStringLiteral("45-54"), QStringLiteral("55-64"), QStringLiteral("65oMas")};
}

void InstituteTotals::add(const SummaryTables& campus) {
  addAutorizaciones(*campus.TablaAutorizaciones());
  addServicios(*campus.TablaServicios());
  addEdadEscolaridad(*campus.TablaEdadEscolaridad());
  ++campuses_;
}

void InstituteTotals::addAutorizaciones(const MemTable& from) {
  if (sink_) {
    sink_(from);
    return;
  }
  MemTable& to = *tables_.TablaAutorizaciones();
  for (int r = 0; r < from.rowCount(); ++r) appendCopy(to, from, r);
}

void InstituteTotals::addServicios(const MemTable& from) {
  MemTable& to = *tables_.TablaServicios();
  const int tipo = from.fieldIndex(QStringLiteral("TipoServicio"));
  const int curso = from.fieldIndex(QStringLiteral("CCurso"));
  std::vector<int> counters;
  for (const QString& name : servicioCounters()) counters.push_back(from.fieldIndex(name));

  for (int r = 0; r < from.rowCount(); ++r) {
    // The same key and the same case rule as the window's run.
    if (!to.Locate(QStringLiteral("TipoServicio; CCurso"), {from.value(r, tipo), from.value(r, curso)},
                   MemTable::CaseInsensitive)) {
      appendCopy(to, from, r);
      continue;
    }
    to.Edit();
    for (int f : counters) {
      if (from.isNull(r, f)) continue;
      MemField sum(&to, f);
      sum.SetAsInteger(sum.AsInteger() + from.value(r, f).toLongLong());
    }
    to.Post();
  }
}

void InstituteTotals::addEdadEscolaridad(const MemTable& from) {
  MemTable& to = *tables_.TablaEdadEscolaridad();
  if (to.rowCount() == 0) {
    for (int r = 0; r < from.rowCount(); ++r) appendCopy(to, from, r);
    return;
  }
  if (to.rowCount() != from.rowCount())
    throw std::runtime_error("La tabla de edad y escolaridad de un plantel no tiene las filas de las demás");
  to.First();
  for (int r = 0; r < from.rowCount(); ++r, to.Next()) {
    to.Edit();
    for (int f = 1; f < from.fieldCount(); ++f) {
      MemField sum(&to, f);
      sum.SetAsInteger(sum.AsInteger() + from.value(r, f).toLongLong());
    }
    to.Post();
  }
}

}  // namespace tabulex::report
