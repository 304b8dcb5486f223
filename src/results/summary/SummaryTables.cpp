/*
 * Builds the three summary tables, each with fixed field names, types and widths, opened and named
 * after its role. The constructor creates them under the given parent and records whether it must
 * delete them itself. SummaryRun and the work sheet look these field names up by text, so a rename
 * here must be matched there.
 */
#include "SummaryTables.h"

#include "MemTable.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex {

namespace {

// Authorization keys and course codes group the rows: they are stored whole
// even when longer than their width, so that two keys that differ only past
// the width never fall into one row, and the second pass finds what the
// first one stored.
constexpr bool kKeepWhole = false;

MemTable* newTable(const char* name, QObject* parent) {
  auto* table = new MemTable(parent);
  table->setObjectName(QString::fromLatin1(name));
  return table;
}

}  // namespace

MemTable* SummaryTables::createTablaAutorizaciones(QObject* parent) {
  MemTable* t = newTable("TablaAutorizaciones", parent);
  // Only the two grouping fields pass kKeepWhole as a fourth argument; the other text fields omit
  // it.
  t->addField(QStringLiteral("Autorizacion"), FieldType::Text, 10, kKeepWhole);
  t->addField(QStringLiteral("CCurso"), FieldType::Text, 20, kKeepWhole);
  t->addField(QStringLiteral("TipoCurso"), FieldType::SmallInt);
  t->addField(QStringLiteral("NHoras"), FieldType::SmallInt);
  t->addField(QStringLiteral("Curso"), FieldType::Text, 100);
  t->addField(QStringLiteral("Especialidad"), FieldType::Text, 50);
  t->addField(QStringLiteral("CEspecialidad"), FieldType::Text, 15);
  t->addField(QStringLiteral("Area"), FieldType::Text, 40);
  // Nalumnos is a SmallInt, while the outcome counters beside it are Integer; secondPass adds it
  // into the Integer NAlumnos of TablaServicios.
  t->addField(QStringLiteral("Nalumnos"), FieldType::SmallInt);
  t->addField(QStringLiteral("ClaveCorta"), FieldType::Text, 4);
  t->addField(QStringLiteral("TipoServicio"), FieldType::SmallInt);
  t->addField(QStringLiteral("acreditados"), FieldType::Integer);
  t->addField(QStringLiteral("NoAcreditados"), FieldType::Integer);
  t->addField(QStringLiteral("Baja"), FieldType::Integer);
  t->addField(QStringLiteral("EnCurso"), FieldType::Integer);
  t->open();
  return t;
}

MemTable* SummaryTables::createTablaServicios(QObject* parent) {
  MemTable* t = newTable("TablaServicios", parent);
  t->addField(QStringLiteral("TipoCurso"), FieldType::SmallInt);
  t->addField(QStringLiteral("TipoServicio"), FieldType::Integer);
  t->addField(QStringLiteral("Servicio"), FieldType::Text, 20);
  t->addField(QStringLiteral("CCurso"), FieldType::Text, 20, kKeepWhole);
  t->addField(QStringLiteral("Curso"), FieldType::Text, 100);
  t->addField(QStringLiteral("Area"), FieldType::Text, 40);
  t->addField(QStringLiteral("CEspecialidad"), FieldType::Text, 15);
  t->addField(QStringLiteral("Especialidad"), FieldType::Text, 50);
  // Added in this order: Grupos and NAlumnos first, then the two sex counters, then the seven
  // age-bracket fields that serviceAgeBracket's indices 0..6 follow.
  for (const char* counter : {"Grupos", "NAlumnos", "Hombres", "Mujeres", "18oMenos", "19-24", "25-34", "35-44",
                              "45-54", "55-64", "65oMas"}) {
    t->addField(QString::fromLatin1(counter), FieldType::Integer);
  }
  t->open();
  return t;
}

MemTable* SummaryTables::createTablaEdadEscolaridad(QObject* parent) {
  MemTable* t = newTable("TablaEdadEscolaridad", parent);
  // Column 0 holds the row label as text and every other sheet column holds an Integer count. The
  // field names come from the work sheet, so GridEdadEscolaridadATabla finds the same ones when
  // copying.
  t->addField(WorkSheetEdadEscolaridad::fieldName(0), FieldType::Text, 20);
  for (int col = 1; col < WorkSheetEdadEscolaridad::kColumns; ++col) {
    t->addField(WorkSheetEdadEscolaridad::fieldName(col), FieldType::Integer);
  }
  t->open();
  return t;
}

// owned_ is declared first, so it is set before the tables are created. With a null parent the
// MemTables have no QObject owner and must be deleted here.
SummaryTables::SummaryTables(QObject* parent)
    : owned_(parent == nullptr),
      autorizaciones_(createTablaAutorizaciones(parent)),
      servicios_(createTablaServicios(parent)),
      edadEscolaridad_(createTablaEdadEscolaridad(parent)) {}

SummaryTables::~SummaryTables() {
  // With a parent, deletion is left to it; deleting here as well would free the tables twice.
  if (!owned_) return;
  delete autorizaciones_;
  delete servicios_;
  delete edadEscolaridad_;
}

}  // namespace tabulex
