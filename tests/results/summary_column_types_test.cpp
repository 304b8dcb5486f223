/*
 * Checks how SummaryRun::Resumir reads a student query whose column types differ from the usual
 * result: numeric schooling and scholarship codes, text hours and ages, texts that are no number,
 * and values too large for a small field. queryOf builds each query as a MemTable with the chosen
 * types, and failure() turns an exception from Resumir into its message. Each test then reads the
 * summary tables and the age/schooling worksheet through cellOf. Besides the counts, the tests
 * check what the tables hold after a run fails.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MemTable.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "SummaryTestSupport.h"
#include "WorkSheetEdadEscolaridad.h"

using namespace tabulex;
using namespace tabulex::test;

namespace {

// A student query whose columns have other types than the usual result (an
// edited SQL text can give numeric schooling codes or text hours).
std::unique_ptr<MemTable> queryOf(FieldType escolaridad, FieldType beca, FieldType tipoCurso, FieldType nhoras,
                                  FieldType edad, const QList<QStringList>& rows) {
  // Columns follow the order of names, and each row's cells are matched to names by position;
  // row.value(i) gives an empty string for a row that is too short.
  auto t = std::make_unique<MemTable>();
  const QStringList names = {"Autorizacion", "CCurso", "TipoCurso", "NHoras", "Curso", "Especialidad",
                             "ClaveEspecialidad", "Area", "plantel", "Status", "Edad", "CEscolaridad", "beca", "Sexo"};
  for (const QString& n : names) {
    FieldType type = FieldType::Text;
    if (n == "CEscolaridad") type = escolaridad;
    if (n == "beca") type = beca;
    if (n == "TipoCurso") type = tipoCurso;
    if (n == "NHoras") type = nhoras;
    if (n == "Edad") type = edad;
    // Text fields get a width of 100, and fields of other types get 0.
    t->addField(n, type, type == FieldType::Text ? 100 : 0);
  }
  t->open();
  for (const QStringList& row : rows) {
    t->Append();
    // Every cell is set from its text through SetAsString, whatever the field's type.
    for (int i = 0; i < names.size(); ++i) t->FieldByName(names[i]).SetAsString(row.value(i));
    t->Post();
  }
  return t;
}

// Returns the exception's message, or "<no error>" so that an unexpected success shows up in the
// failing comparison.
QString failure(SummaryRun& run, const Dataset& query) {
  try {
    run.Resumir(query);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<no error>");
}

}  // namespace

TEST(SummaryColumnTypes, NumericSchoolingAndScholarshipReadAsTheirDecimalText) {
  auto query = queryOf(FieldType::SmallInt, FieldType::Integer, FieldType::Float, FieldType::Text, FieldType::Text,
                       {{"A1", "XCCO1", "2", "40.5", "C", "E", "K", "Ar", "PL07", "CURSO", "20.9", "12", "150", "M"},
                        {"A1", "XCCO1", "2", "40.5", "C", "E", "K", "Ar", "PL07", "CURSO", "", "", "", "F"},
                        {"A2", "XCCO1", "4", "", "C", "E", "K", "Ar", "PL07", "BAJA", "70", "4", "0", "F"}});
  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun run(tables, sheet);
  run.Resumir(*query);
  const MemTable& aut = *tables.TablaAutorizaciones();
  // The first two rows share A1 and the third is A2, so two authorization rows are expected.
  ASSERT_EQ(aut.rowCount(), 2);
  // The 40.5 hours of A1 show as 40, rounded half to even.
  EXPECT_EQ(cellOf(aut, 0, "NHoras"), "40");
  // XCCO1 with TipoCurso 2 gives service 1, and A2's TipoCurso 4 gives service 3.
  EXPECT_EQ(cellOf(aut, 0, "TipoServicio"), "1");
  // A2's empty text hours count as 0.
  EXPECT_EQ(cellOf(aut, 1, "NHoras"), "0");
  EXPECT_EQ(cellOf(aut, 1, "TipoServicio"), "3");
  EXPECT_EQ(sheet.cell(2, 15), "1");   // 12 -> "8", male
  EXPECT_EQ(sheet.cell(12, 15), "1");  // 150 -> "100", a scholarship
  EXPECT_EQ(sheet.cell(1, 7), "1");    // empty -> "0"
  EXPECT_EQ(sheet.cell(1, 11), "1");   // "4"
  EXPECT_EQ(sheet.cell(1, 1), "1");    // empty age: 0
  EXPECT_EQ(sheet.cell(1, 5), "1");    // 70
  EXPECT_EQ(sheet.cell(11, 16), "0");
}

TEST(SummaryColumnTypes, TextThatIsNoNumberFailsAtItsRecord) {
  // The hours are read for every record, so a bad text fails even on a
  // record of a known authorization; the first record is counted.
  auto query = queryOf(FieldType::Text, FieldType::Text, FieldType::SmallInt, FieldType::Text, FieldType::Float,
                       {{"A1", "XCCO1", "2", "40", "C", "E", "K", "Ar", "PL07", "CURSO", "20", "3", "0", "M"},
                        {"A1", "XCCO1", "2", "cuarenta", "C", "E", "K", "Ar", "PL07", "CURSO", "20", "3", "0", "M"}});
  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun run(tables, sheet);
  EXPECT_EQ(failure(run, *query), "'cuarenta' is not a valid floating point value");
  EXPECT_EQ(cellOf(*tables.TablaAutorizaciones(), 0, "Nalumnos"), "1");

  // The same run and tables are reused; here a text TipoCurso of "dos" fails on the first record.
  auto badType = queryOf(FieldType::Text, FieldType::Text, FieldType::Text, FieldType::Float, FieldType::Float,
                         {{"A1", "XCCO1", "dos", "40", "C", "E", "K", "Ar", "PL07", "CURSO", "20", "3", "0", "M"}});
  EXPECT_EQ(failure(run, *badType), "'dos' is not a valid integer value");
  // The row left by the first query is gone, so the second Resumir did not add to what the first
  // one left.
  EXPECT_EQ(tables.TablaAutorizaciones()->rowCount(), 0);
}

TEST(SummaryColumnTypes, ValuesThatDoNotFitTheSmallFieldsEndTheRunCleanly) {
  // 70000 is a valid float, but per the test's name it does not fit a small field of the summary
  // tables; the error message names NHoras.
  auto query = queryOf(FieldType::Text, FieldType::Text, FieldType::SmallInt, FieldType::Float, FieldType::Float,
                       {{"A1", "XCCO1", "2", "40", "C", "E", "K", "Ar", "PL07", "CURSO", "20", "3", "0", "M"},
                        {"A2", "XCCO1", "2", "70000", "C", "E", "K", "Ar", "PL07", "CURSO", "20", "3", "0", "M"}});
  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun run(tables, sheet);
  EXPECT_TRUE(failure(run, *query).contains("NHoras"));
  const MemTable& aut = *tables.TablaAutorizaciones();
  ASSERT_EQ(aut.rowCount(), 1);  // no half-built row
  EXPECT_EQ(cellOf(aut, 0, "Nalumnos"), "1");
  // The first record, sex M, is also counted in the services table as one man.
  EXPECT_EQ(cellOf(*tables.TablaServicios(), 0, "Hombres"), "1");
  // An empty query with the same types runs without an error.
  run.Resumir(*queryOf(FieldType::Text, FieldType::Text, FieldType::SmallInt, FieldType::Float, FieldType::Float, {}));
  EXPECT_EQ(tables.TablaEdadEscolaridad()->rowCount(), 16);  // the tables are usable afterwards
}
