/*
 * Drives SummaryRun::Resumir over in-memory StudentRecords and checks the three tables
 * SummaryTables holds, plus the worksheet the run fills. The fixture owns the tables, the sheet
 * and the run together, and each run first empties the tables, so one run's results are replaced
 * by the next. Records start from a default StudentRecord, and the expectations rely on its
 * values: authorization "A1", code "XCCO12", course type 2, an age in the 19-24 bracket, counted
 * as in progress and under Mujeres. RecordingObserver logs the progress calls as text. Failures
 * arrive as exceptions whose messages are compared, and cellOf reads an unset counter as "null".
 */
#include <gtest/gtest.h>

#include <functional>

#include "MemTable.h"
#include "StudentRecords.h"
#include "SummaryError.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "SummaryTestSupport.h"
#include "WorkSheetEdadEscolaridad.h"

using namespace tabulex;
using namespace tabulex::test;

namespace {

// Last event of a run that completes; the failure tests expect the log to stop at "end" without
// it.
const QString kFinished = QStringLiteral("info Terminó el proceso de resumen.");

// Builds records from a base one, each changed by a small edit.
std::vector<StudentRecord> records(std::initializer_list<std::function<void(StudentRecord&)>> edits) {
  std::vector<StudentRecord> out;
  for (const auto& edit : edits) {
    StudentRecord r;
    // Each edit starts from a fresh default record, so a field set for one record never carries
    // over to the next.
    edit(r);
    out.push_back(r);
  }
  return out;
}

// run is declared after tables and sheet because it is built from them, and members are
// initialised in declaration order; observer collects the events of every run in a test, which is
// why some tests clear it before the run they check.
class SummaryRunTest : public ::testing::Test {
 protected:
  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun run{tables, sheet};
  RecordingObserver observer;

  // These dereference the pointers SummaryTables returns; the layout test reads them before any
  // run, so the tables exist and are active from construction.
  MemTable& aut() { return *tables.TablaAutorizaciones(); }
  MemTable& serv() { return *tables.TablaServicios(); }
  MemTable& edad() { return *tables.TablaEdadEscolaridad(); }

  // Any exception escapes to gtest and fails the test; tests that expect a failure use failingRun
  // instead.
  void resumir(const std::vector<StudentRecord>& rs) {
    StudentRecords query(rs);
    run.Resumir(query, &observer);
  }
  // The message of the error that ends the run.
  QString failingRun(const Dataset& query) {
    // Catching std::exception takes both the run's own errors and the conversion errors in one
    // handler; a run that returns normally gives "<no error>", which matches no expected message.
    try {
      run.Resumir(query, &observer);
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
  }
  // nth counts only rows whose label matches, because nth-- runs only after the label compares
  // equal. "TOTAL" appears twice, so nth 0 gives the ages total and nth 1 the schooling total:
  // with nth 1, the first match compares 1 to 0 and leaves 0 for the second. An absent label
  // yields "<no row>".
  QString edadCell(const QString& label, const char* field, int nth = 0) {
    for (int r = 0; r < edad().rowCount(); ++r) {
      if (cellOf(edad(), r, "Caracteristicas") == label && nth-- == 0) return cellOf(edad(), r, field);
    }
    return QStringLiteral("<no row>");
  }
};

}  // namespace

TEST_F(SummaryRunTest, TablesHaveTheirFieldLayouts) {
  const QStringList autFields = {"Autorizacion", "CCurso", "TipoCurso", "NHoras", "Curso", "Especialidad",
                                 "CEspecialidad", "Area", "Nalumnos", "ClaveCorta", "TipoServicio", "acreditados",
                                 "NoAcreditados", "Baja", "EnCurso"};
  const QStringList servFields = {"TipoCurso", "TipoServicio", "Servicio", "CCurso", "Curso", "Area",
                                  "CEspecialidad", "Especialidad", "Grupos", "NAlumnos", "Hombres", "Mujeres",
                                  "18oMenos", "19-24", "25-34", "35-44", "45-54", "55-64", "65oMas"};
  ASSERT_EQ(aut().fieldCount(), autFields.size());
  for (int i = 0; i < aut().fieldCount(); ++i) EXPECT_EQ(aut().field(i).name, autFields[i]);
  ASSERT_EQ(serv().fieldCount(), servFields.size());
  for (int i = 0; i < serv().fieldCount(); ++i) EXPECT_EQ(serv().field(i).name, servFields[i]);
  // Widths of the text fields. The cutting test expects Curso, Area, Especialidad, CEspecialidad
  // and ClaveCorta cut to exactly these lengths, while the grouping test expects longer
  // Autorizacion and CCurso values to be kept whole.
  const std::pair<const char*, int> autSizes[] = {{"Autorizacion", 10}, {"CCurso", 20}, {"Curso", 100},
                                                  {"Especialidad", 50}, {"CEspecialidad", 15}, {"Area", 40},
                                                  {"ClaveCorta", 4}};
  for (auto [name, size] : autSizes) EXPECT_EQ(aut().field(aut().fieldIndex(name)).size, size) << name;
  for (const char* small : {"TipoCurso", "NHoras", "Nalumnos", "TipoServicio"}) {
    EXPECT_EQ(aut().field(aut().fieldIndex(small)).type, FieldType::SmallInt) << small;
  }
  EXPECT_EQ(aut().field(aut().fieldIndex("Baja")).type, FieldType::Integer);
  EXPECT_EQ(serv().field(serv().fieldIndex("TipoCurso")).type, FieldType::SmallInt);
  EXPECT_EQ(serv().field(serv().fieldIndex("TipoServicio")).type, FieldType::Integer);
  EXPECT_EQ(serv().field(serv().fieldIndex("Servicio")).size, 20);
  EXPECT_TRUE(aut().isActive() && serv().isActive() && edad().isActive());
  EXPECT_EQ(aut().objectName(), QStringLiteral("TablaAutorizaciones"));
}

TEST_F(SummaryRunTest, ANewBajaRowHasNullCountersExceptItsOwn) {
  resumir(records({[](StudentRecord& r) {
    r.status = "BAJA";
    // 30.2 falls in the 25-34 bracket of the services table.
    r.edad = 30.2;
    // Stored as "40"; with 41.5 giving "42" in the column-case test, halves go to the even
    // neighbour.
    r.nhoras = 40.5;
  }}));
  ASSERT_EQ(aut().rowCount(), 1);
  // A new row sets only the counter of the record's outcome, here Baja; the other outcome counters
  // stay null instead of 0, while Nalumnos starts at 1.
  const std::pair<const char*, const char*> autExpected[] = {
      {"Autorizacion", "A1"}, {"CCurso", "XCCO12"}, {"TipoCurso", "2"}, {"NHoras", "40"},
      {"Curso", "Soldadura"}, {"Especialidad", "Metalmecánica"}, {"CEspecialidad", "MM"},
      {"Area", "Industrial"}, {"Nalumnos", "1"}, {"ClaveCorta", "PL07"}, {"TipoServicio", "1"},
      {"acreditados", "null"}, {"NoAcreditados", "null"}, {"Baja", "1"}, {"EnCurso", "null"}};
  for (auto [f, v] : autExpected) EXPECT_EQ(cellOf(aut(), 0, f), QString::fromUtf8(v)) << f;
  ASSERT_EQ(serv().rowCount(), 1);
  const std::pair<const char*, const char*> servExpected[] = {
      {"TipoCurso", "2"}, {"TipoServicio", "1"}, {"Servicio", "TRADICIONAL"}, {"CCurso", "XCCO12"},
      {"Curso", "Soldadura"}, {"Area", "Industrial"}, {"CEspecialidad", "MM"}, {"Especialidad", "Metalmecánica"},
      {"Grupos", "1"}, {"NAlumnos", "1"}, {"Hombres", "null"}, {"Mujeres", "1"}, {"18oMenos", "null"},
      {"19-24", "null"}, {"25-34", "1"}, {"35-44", "null"}, {"45-54", "null"}, {"55-64", "null"},
      {"65oMas", "null"}};
  for (auto [f, v] : servExpected) EXPECT_EQ(cellOf(serv(), 0, f), QString::fromUtf8(v)) << f;
  // With one record and one authorization row, the progress maximum is 1 and the second pass makes
  // a single pos/events pair before end.
  EXPECT_EQ(observer.events, (QStringList{"start", "max 1", "pos 1", "events", "end", kFinished}));
}

// Outcome statuses are matched exactly. Lower-case "acreditado" and the empty status add to no
// outcome, so six students give 2 accredited, 1 not accredited and 1 in progress. Baja stays null
// because no record set it.
TEST_F(SummaryRunTest, OutcomesOfOneAuthorization) {
  resumir(records({[](StudentRecord& r) { r.status = "ACREDITADO"; },
                   [](StudentRecord& r) { r.status = "ACREDITADO"; },
                   [](StudentRecord& r) { r.status = "NO ACREDITADO"; },
                   [](StudentRecord& r) { r.status = "acreditado"; },
                   [](StudentRecord& r) { r.status = ""; },
                   [](StudentRecord& r) { r.status = "CURSO"; }}));
  ASSERT_EQ(aut().rowCount(), 1);
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "6");
  EXPECT_EQ(cellOf(aut(), 0, "acreditados"), "2");
  EXPECT_EQ(cellOf(aut(), 0, "NoAcreditados"), "1");
  EXPECT_EQ(cellOf(aut(), 0, "Baja"), "null");
  EXPECT_EQ(cellOf(aut(), 0, "EnCurso"), "1");
}

// Each case pairs a course code and course type with the service number and name both tables
// should show. "XCCO12" with type 2 gives 1 but "xcco12" gives 6, so the code comparison depends
// on case; types 0 and 3 with other codes also give 6.
TEST_F(SummaryRunTest, ServiceTypesOfTheRecords) {
  struct Case {
    const char* code;
    int type;
    const char* service;
    const char* name;
  } cases[] = {{"XCCO12", 2, "1", "TRADICIONAL"}, {"xcco12", 2, "6", "CE"}, {"CCOEBC", 4, "3", "ROCOTRAD"},
               {"EBC7", 2, "2", "EBC"}, {"EBC8", 4, "4", "ROCBOEBC"}, {"XCCO13", 1, "5", "CAE"},
               {"XCCO14", 0, "6", "CE"}, {"XCCO15", 3, "6", "CE"}};
  std::vector<StudentRecord> rs;
  for (const Case& c : cases) {
    StudentRecord r;
    // Distinct authorizations A0 to A7 give one row per record, so row i of each table lines up
    // with case i.
    r.autorizacion = QStringLiteral("A%1").arg(rs.size());
    r.ccurso = QString::fromLatin1(c.code);
    r.tipoCurso = c.type;
    rs.push_back(r);
  }
  resumir(rs);
  ASSERT_EQ(aut().rowCount(), 8);
  ASSERT_EQ(serv().rowCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(cellOf(aut(), i, "TipoServicio"), QString::fromLatin1(cases[i].service));
    EXPECT_EQ(cellOf(serv(), i, "TipoServicio"), QString::fromLatin1(cases[i].service));
    EXPECT_EQ(cellOf(serv(), i, "Servicio"), QString::fromLatin1(cases[i].name));
    EXPECT_EQ(cellOf(serv(), i, "TipoCurso"), QString::number(cases[i].type));
  }
}

// Each case runs on the same fixture, and a rowCount of 1 each time shows every run replaces the
// previous rows. The cases fix the edges: 18.99 stays in 18oMenos, 19.0 starts 19-24, 34.5 stays
// in 25-34, and a null or negative age counts in 18oMenos.
TEST_F(SummaryRunTest, AgeBracketsOfTheServicesTable) {
  const std::pair<QVariant, const char*> cases[] = {
      {18.0, "18oMenos"}, {18.99, "18oMenos"}, {QVariant(), "18oMenos"}, {19.0, "19-24"}, {24.0, "19-24"},
      {25.0, "25-34"},    {34.5, "25-34"},     {35.0, "35-44"},          {44.0, "35-44"}, {45.0, "45-54"},
      {54.0, "45-54"},    {55.0, "55-64"},     {64.0, "55-64"},          {65.0, "65oMas"}, {-1.0, "18oMenos"}};
  for (const auto& [age, bracket] : cases) {
    SCOPED_TRACE(age.toString().toStdString() + " " + bracket);
    StudentRecord r;
    r.edad = age;
    resumir({r});
    ASSERT_EQ(serv().rowCount(), 1);
    for (const char* b : {"18oMenos", "19-24", "25-34", "35-44", "45-54", "55-64", "65oMas"}) {
      // Exactly one bracket holds "1"; every other bracket stays null, not 0.
      EXPECT_EQ(cellOf(serv(), 0, b), QString::fromLatin1(qstrcmp(b, bracket) == 0 ? "1" : "null")) << b;
    }
  }
}

// Authorization and course code are grouped without regard to case, and the first record's
// spellings of Autorizacion, Curso and CCurso are kept. Three records give Nalumnos 3, the two
// default in-progress records give EnCurso 2, and the BAJA one gives Baja 1.
TEST_F(SummaryRunTest, KeysDifferingOnlyInCaseShareARow) {
  resumir(records({[](StudentRecord& r) { r.autorizacion = "ab-1"; r.curso = "Primero"; r.ccurso = "eccoX"; r.tipoCurso = 3; },
                   [](StudentRecord& r) { r.autorizacion = "AB-1"; r.curso = "Segundo"; r.ccurso = "ECCOx"; r.tipoCurso = 3; },
                   [](StudentRecord& r) { r.autorizacion = "Ab-1"; r.status = "BAJA"; r.ccurso = "eccox"; r.tipoCurso = 3; }}));
  ASSERT_EQ(aut().rowCount(), 1);
  EXPECT_EQ(cellOf(aut(), 0, "Autorizacion"), "ab-1");
  EXPECT_EQ(cellOf(aut(), 0, "Curso"), "Primero");
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "3");
  EXPECT_EQ(cellOf(aut(), 0, "EnCurso"), "2");
  EXPECT_EQ(cellOf(aut(), 0, "Baja"), "1");
  ASSERT_EQ(serv().rowCount(), 1);
  EXPECT_EQ(cellOf(serv(), 0, "CCurso"), "eccoX");
  EXPECT_EQ(cellOf(serv(), 0, "Mujeres"), "3");
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "1");
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "3");
}

// A1's records are not adjacent yet form one row, so grouping does not depend on record order. A1
// and A2 share a course and service, so they make one services row with Grupos 2 and NAlumnos 4,
// keeping the first record's Curso. A3's course type 4 gives service 3 and a row of its own.
TEST_F(SummaryRunTest, TwoAuthorizationsOfOneCourseMakeOneServicesRow) {
  resumir(records({[](StudentRecord& r) { r.autorizacion = "A1"; },
                   [](StudentRecord& r) { r.autorizacion = "A1"; },
                   [](StudentRecord& r) { r.autorizacion = "A2"; r.curso = "Otro nombre"; },
                   [](StudentRecord& r) { r.autorizacion = "A1"; },
                   [](StudentRecord& r) { r.autorizacion = "A3"; r.tipoCurso = 4; }}));
  ASSERT_EQ(aut().rowCount(), 3);
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "3");
  EXPECT_EQ(cellOf(aut(), 1, "Nalumnos"), "1");
  ASSERT_EQ(serv().rowCount(), 2);
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "2");
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "4");
  EXPECT_EQ(cellOf(serv(), 0, "Curso"), "Soldadura");
  EXPECT_EQ(cellOf(serv(), 1, "TipoServicio"), "3");
  EXPECT_EQ(cellOf(serv(), 1, "Grupos"), "1");
  EXPECT_EQ(cellOf(serv(), 1, "NAlumnos"), "1");
  // One progress step and one event pass per authorization row.
  EXPECT_EQ(observer.events, (QStringList{"start", "max 5", "pos 5", "events", "pos 5", "events", "pos 5", "events",
                                          "end", kFinished}));
}

// Keys longer than their field widths still group by their whole text. The "A" and "a" variants
// merge under the first spelling and count 2, the two "B" records count 2, and the stored keys are
// not cut.
TEST_F(SummaryRunTest, LongKeysGroupByTheirWholeValue) {
  const QString longAut = QStringLiteral("AUT-2015-000123");  // 15 > 10
  const QString longCode = QStringLiteral("XCCO-SOLDADURA-ARCO-NIVEL1");  // 26 > 20
  resumir(records({[&](StudentRecord& r) { r.autorizacion = longAut + "A"; r.ccurso = longCode + "A"; },
                   [&](StudentRecord& r) { r.autorizacion = longAut + "B"; r.ccurso = longCode + "B"; },
                   [&](StudentRecord& r) { r.autorizacion = longAut + "a"; r.ccurso = longCode + "a"; },
                   [&](StudentRecord& r) { r.autorizacion = longAut + "B"; r.ccurso = longCode + "B"; r.curso = QString(130, 'c'); }}));
  ASSERT_EQ(aut().rowCount(), 2);
  EXPECT_EQ(cellOf(aut(), 0, "Autorizacion"), longAut + "A");
  EXPECT_EQ(cellOf(aut(), 0, "CCurso"), longCode + "A");
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "2");
  EXPECT_EQ(cellOf(aut(), 1, "Nalumnos"), "2");
  ASSERT_EQ(serv().rowCount(), 2);
  EXPECT_EQ(cellOf(serv(), 0, "CCurso"), longCode + "A");
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "1");
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "2");
  EXPECT_EQ(cellOf(serv(), 1, "NAlumnos"), "2");
  EXPECT_FALSE(observer.events.join('|').contains("No se encontró"));
}

// Unlike the keys, other texts are cut to their field widths: 130 c's keep 100, 45 a's keep 40, 55
// e's keep 50, 16 k's keep 15, and plantel "PL071" keeps "PL07" in the four-wide ClaveCorta.
TEST_F(SummaryRunTest, OtherTextsAreCutToTheirWidth) {
  resumir(records({[](StudentRecord& r) {
    r.curso = QString(130, 'c');
    r.area = QString(45, 'a');
    r.especialidad = QString(55, 'e');
    r.claveEspecialidad = QString(16, 'k');
    r.plantel = "PL071";
  }}));
  EXPECT_EQ(cellOf(aut(), 0, "Curso"), QString(100, 'c'));
  EXPECT_EQ(cellOf(aut(), 0, "Area"), QString(40, 'a'));
  EXPECT_EQ(cellOf(aut(), 0, "Especialidad"), QString(50, 'e'));
  EXPECT_EQ(cellOf(aut(), 0, "CEspecialidad"), QString(15, 'k'));
  EXPECT_EQ(cellOf(aut(), 0, "ClaveCorta"), "PL07");
  EXPECT_EQ(cellOf(serv(), 0, "Curso"), QString(100, 'c'));
}

// An empty authorization and an empty code compare equal, so both records share one row; the null
// course type is stored as "0" and, like type 0 in the service-type test, gives service 6.
TEST_F(SummaryRunTest, EmptyKeysShareOneRow) {
  resumir(records({[](StudentRecord& r) { r.autorizacion = ""; r.ccurso = ""; r.tipoCurso = QVariant(); },
                   [](StudentRecord& r) { r.autorizacion = ""; r.ccurso = ""; r.tipoCurso = QVariant(); }}));
  ASSERT_EQ(aut().rowCount(), 1);
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "2");
  EXPECT_EQ(cellOf(aut(), 0, "TipoCurso"), "0");
  ASSERT_EQ(serv().rowCount(), 1);
  EXPECT_EQ(cellOf(serv(), 0, "TipoServicio"), "6");
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "1");
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "2");
}

// The run treats "m" like "M" in both the services table and the worksheet, giving two men;
// "MASCULINO", the empty text and "f" count as women. Both TOTAL rows of the age table show 2 men.
TEST_F(SummaryRunTest, LowerCaseMIsAManInBothTables) {
  resumir(records({[](StudentRecord& r) { r.sexo = "m"; },
                   [](StudentRecord& r) { r.sexo = "M"; },
                   [](StudentRecord& r) { r.sexo = "MASCULINO"; },
                   [](StudentRecord& r) { r.sexo = ""; },
                   [](StudentRecord& r) { r.sexo = "f"; }}));
  EXPECT_EQ(cellOf(serv(), 0, "Hombres"), "2");
  EXPECT_EQ(cellOf(serv(), 0, "Mujeres"), "3");
  EXPECT_EQ(edadCell("TOTAL", "Insc_M"), "2");
  EXPECT_EQ(edadCell("TOTAL", "Insc_F"), "3");
  EXPECT_EQ(edadCell("TOTAL", "Insc_M", 1), "2");
}

// Age 20.7 falls in 19-24 and schooling "3" in row Secun C, while BAJA, male and a nonzero beca
// set Insc_M, Baja_M and Beca_M. Each of those three counts appears in its age row, its schooling
// row and both TOTAL rows.
TEST_F(SummaryRunTest, TheDocumentedRecordInTheWholeRun) {
  resumir(records({[](StudentRecord& r) {
    r.edad = 20.7;
    r.cEscolaridad = "3";
    r.status = "BAJA";
    r.sexo = "M";
    r.beca = "50";
  }}));
  ASSERT_EQ(edad().rowCount(), 16);
  int nonZero = 0;
  for (int r = 0; r < 16; ++r) {
    // Field 0 is the Caracteristicas label, so only fields 1 to 12, the counters, are checked.
    for (int f = 1; f < 13; ++f) nonZero += cellOf(edad(), r, edad().field(f).name) != "0";
  }
  EXPECT_EQ(nonZero, 12);  // the six cells and their two TOTAL rows
  for (const char* f : {"Insc_M", "Baja_M", "Beca_M"}) {
    EXPECT_EQ(edadCell("19-24", f), "1") << f;
    EXPECT_EQ(edadCell("Secun C", f), "1") << f;
    EXPECT_EQ(edadCell("TOTAL", f), "1") << f;
    EXPECT_EQ(edadCell("TOTAL", f, 1), "1") << f;
  }
}

// The run brings schooling into range before the sheet sees it: "12" counts as Posgrado, "-1" and
// the empty text as Prim I, and "05" as MEdSup C. Beca "150" and "1" count as scholarships while
// "-5" and the empty text do not, so Beca_F totals 2 in both TOTAL rows.
TEST_F(SummaryRunTest, SchoolingAndScholarshipAreNormalised) {
  resumir(records({[](StudentRecord& r) { r.cEscolaridad = "12"; r.beca = "150"; },
                   [](StudentRecord& r) { r.cEscolaridad = "-1"; r.beca = "-5"; },
                   [](StudentRecord& r) { r.cEscolaridad = ""; r.beca = ""; },
                   [](StudentRecord& r) { r.cEscolaridad = "05"; r.beca = "1"; }}));
  EXPECT_EQ(edadCell("Posgrado", "Insc_F"), "1");
  EXPECT_EQ(edadCell("Posgrado", "Beca_F"), "1");
  EXPECT_EQ(edadCell("Prim I", "Insc_F"), "2");
  EXPECT_EQ(edadCell("Prim I", "Beca_F"), "0");
  EXPECT_EQ(edadCell("MEdSup C", "Insc_F"), "1");
  EXPECT_EQ(edadCell("MEdSup C", "Beca_F"), "1");
  EXPECT_EQ(edadCell("TOTAL", "Beca_F"), "2");
  EXPECT_EQ(edadCell("TOTAL", "Beca_F", 1), "2");
}

// No records still yields the full age table: 16 rows labelled as the sheet labels them, with
// every counter "0". The other two tables stay empty, and no pos or events call happens.
TEST_F(SummaryRunTest, AnEmptyResultGivesSixteenRowsOfZeros) {
  resumir({});
  EXPECT_EQ(aut().rowCount(), 0);
  EXPECT_EQ(serv().rowCount(), 0);
  ASSERT_EQ(edad().rowCount(), 16);
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(cellOf(edad(), r, "Caracteristicas"), WorkSheetEdadEscolaridad::rowLabel(r + 1));
    for (int f = 1; f < 13; ++f) EXPECT_EQ(cellOf(edad(), r, edad().field(f).name), "0");
  }
  EXPECT_EQ(observer.events, (QStringList{"start", "max 0", "end", kFinished}));
}

// A second run on the same input must replace, not add to, the first run's counts; "Z9" and "z9"
// merge, leaving two authorization rows.
TEST_F(SummaryRunTest, RunningTwiceGivesTheSameTables) {
  const auto rs = records({[](StudentRecord& r) { r.autorizacion = "Z9"; r.status = "BAJA"; },
                           [](StudentRecord& r) { r.autorizacion = "z9"; r.sexo = "M"; },
                           [](StudentRecord& r) { r.autorizacion = "B1"; r.ccurso = "EBC1"; r.edad = 70.0; }});
  auto snapshot = [](const MemTable& t) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
      for (int f = 0; f < t.fieldCount(); ++f) out << cellOf(t, r, t.field(f).name);
    }
    return out;
  };
  resumir(rs);
  const QStringList a = snapshot(aut()), s = snapshot(serv()), e = snapshot(edad());
  resumir(rs);
  EXPECT_EQ(snapshot(aut()), a);
  EXPECT_EQ(snapshot(serv()), s);
  EXPECT_EQ(snapshot(edad()), e);
  EXPECT_EQ(aut().rowCount(), 2);
}

TEST_F(SummaryRunTest, ASchoolingTextThatIsNoNumberEndsTheRunWithPartialTables) {
  // A previous run leaves full tables; the failing run starts from empty ones.
  resumir(records({[](StudentRecord& r) { r.autorizacion = "OLD"; }}));
  observer.events.clear();
  StudentRecords query(records({[](StudentRecord& r) { r.autorizacion = "A1"; r.status = "CURSO"; },
                                [](StudentRecord& r) { r.autorizacion = "A2"; r.status = "BAJA"; r.sexo = "M"; },
                                [](StudentRecord& r) { r.autorizacion = "A2"; r.cEscolaridad = "A"; },
                                [](StudentRecord& r) { r.autorizacion = "A3"; }}));
  // The third record's schooling "A" fails conversion. The log stops at "end" with no pos/events
  // pair and no finish message, so the run fails in its first pass. The first two records are
  // kept: A1 in progress, and A2 as one man with Baja.
  EXPECT_EQ(failingRun(query), "'A' is not a valid integer value");
  EXPECT_EQ(observer.events, (QStringList{"start", "max 4", "end"}));
  // Two rows, not three: the OLD row of the earlier run is gone, and the failing record added
  // nothing to A2.
  ASSERT_EQ(aut().rowCount(), 2);
  EXPECT_EQ(cellOf(aut(), 0, "Autorizacion"), "A1");
  EXPECT_EQ(cellOf(aut(), 0, "EnCurso"), "1");
  EXPECT_EQ(cellOf(aut(), 1, "Nalumnos"), "1");
  EXPECT_EQ(cellOf(aut(), 1, "Baja"), "1");
  ASSERT_EQ(serv().rowCount(), 1);
  EXPECT_EQ(cellOf(serv(), 0, "Hombres"), "1");
  EXPECT_EQ(cellOf(serv(), 0, "Mujeres"), "1");
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "null");  // the second pass never ran
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "null");
  // The age table is filled only at the end of a successful run, so it is empty here. The sheet
  // keeps the first two records in row 3 (19-24): A1's woman in column 1 and A2's man in column 2.
  // The failing third record, a woman, never reached the sheet, since cell (1,3) is "1" and not
  // "2".
  EXPECT_EQ(edad().rowCount(), 0);
  EXPECT_EQ(sheet.cell(1, 3), "1");   // partial counts kept ...
  EXPECT_EQ(sheet.cell(2, 3), "1");
  EXPECT_EQ(sheet.cell(1, 6), "0");   // ... without totals
}

// A non-numeric beca fails on the only record before that record adds an authorization row, so the
// table stays empty and the log still ends with "end".
TEST_F(SummaryRunTest, AScholarshipTextThatIsNoNumberEndsTheRun) {
  StudentRecords query(records({[](StudentRecord& r) { r.beca = "10%"; }}));
  EXPECT_EQ(failingRun(query), "'10%' is not a valid integer value");
  EXPECT_EQ(aut().rowCount(), 0);
  EXPECT_EQ(observer.events.last(), "end");
}

// A closed query fails before the progress maximum is set, so the log holds only start and end; by
// then the earlier run's rows in all three tables are gone.
TEST_F(SummaryRunTest, AClosedQueryEndsTheRunWithEmptyTables) {
  resumir(records({[](StudentRecord&) {}}));
  observer.events.clear();
  StudentRecords query(records({[](StudentRecord&) {}}), /*active=*/false);
  EXPECT_EQ(failingRun(query), "No se puede realizar esta operación sobre un conjunto de datos cerrado");
  EXPECT_EQ(observer.events, (QStringList{"start", "end"}));
  EXPECT_EQ(aut().rowCount(), 0);
  EXPECT_EQ(serv().rowCount(), 0);
  EXPECT_EQ(edad().rowCount(), 0);
}

// Missing columns are checked after the progress maximum is set but before any record is counted.
// One missing column uses the singular wording. After a second is dropped, the plural wording
// lists both, with "CCurso" spelled as the run names it although "CCURSO" was dropped.
TEST_F(SummaryRunTest, AResultWithoutAColumnIsRefusedBeforeCounting) {
  StudentRecords query(records({[](StudentRecord&) {}}));
  query.dropColumn("beca");
  EXPECT_EQ(failingRun(query), "No se puede resumir: el resultado de la consulta no tiene la columna \"beca\"");
  EXPECT_EQ(observer.events, (QStringList{"start", "max 1", "end"}));
  EXPECT_EQ(aut().rowCount(), 0);
  query.dropColumn("CCURSO");
  EXPECT_EQ(failingRun(query),
            "No se puede resumir: el resultado de la consulta no tiene las columnas \"CCurso\", \"beca\"");
}

TEST_F(SummaryRunTest, ColumnsAreFoundWithoutRegardToCase) {
  // The query names them "TipoCurso", "NHoras", "plantel"; the run asks for
  // "tipoCurso", "Nhoras", "Plantel".
  resumir(records({[](StudentRecord& r) { r.tipoCurso = 4; r.nhoras = 41.5; r.plantel = "PL09"; }}));
  EXPECT_EQ(cellOf(aut(), 0, "TipoCurso"), "4");
  EXPECT_EQ(cellOf(aut(), 0, "NHoras"), "42");
  EXPECT_EQ(cellOf(aut(), 0, "ClaveCorta"), "PL09");
}

// Reentrant hooks processEvents, which the run calls during its second pass, to start a nested
// Resumir on the same run. The nested call must throw SummaryError while the outer one finishes
// normally. Afterwards isRunning is false and the outer run's services row still holds Grupos 1.
TEST_F(SummaryRunTest, ASecondRunFromTheEventLoopIsRefused) {
  struct Reentrant : RecordingObserver {
    std::function<void()> onEvents;
    void processEvents() override {
      RecordingObserver::processEvents();
      if (onEvents) onEvents();
    }
  } reentrant;
  StudentRecords query(records({[](StudentRecord&) {}}));
  QString nested;
  reentrant.onEvents = [&] {
    try {
      run.Resumir(query, &reentrant);
    } catch (const SummaryError& e) {
      nested = QString::fromUtf8(e.what());
    }
  };
  run.Resumir(query, &reentrant);
  EXPECT_EQ(nested, "Ya hay un proceso de resumen en curso");
  EXPECT_FALSE(run.isRunning());
  EXPECT_EQ(cellOf(serv(), 0, "Grupos"), "1");
}

// Nalumnos is a SmallInt, so 32767 is the most it holds. With 32768 default records in one
// authorization, the last one, a BAJA record, overflows. The message names 32768 and Nalumnos, and
// the counts stay at 32767 from the records before it, so Baja is still null and the services
// table shows 32767 women.
TEST_F(SummaryRunTest, AnAuthorizationBeyondTheSmallCounterStopsAtTheOverflowingRecord) {
  std::vector<StudentRecord> rs(32768);
  rs.back().status = QStringLiteral("BAJA");
  StudentRecords query(rs);
  const QString message = failingRun(query);
  EXPECT_TRUE(message.contains("32768") && message.contains("Nalumnos")) << message.toStdString();
  ASSERT_EQ(aut().rowCount(), 1);
  EXPECT_EQ(cellOf(aut(), 0, "Nalumnos"), "32767");
  EXPECT_EQ(cellOf(aut(), 0, "EnCurso"), "32767");
  EXPECT_EQ(cellOf(aut(), 0, "Baja"), "null");
  EXPECT_EQ(cellOf(serv(), 0, "Mujeres"), "32767");
  EXPECT_EQ(observer.events.last(), "end");
}

// The 30 records spread over A0, A1 and A2 by i % 3 must still produce only the notices counted
// below. After a failing run, the authorization table has again had exactly 2 notices, and its
// signals are not left blocked.
TEST_F(SummaryRunTest, ViewsGetOneChangeNoticePerStepNotPerRecord) {
  int autNotices = 0, servNotices = 0;
  QObject::connect(&aut(), &Dataset::rowsChanged, [&] { ++autNotices; });
  QObject::connect(&serv(), &Dataset::rowsChanged, [&] { ++servNotices; });
  std::vector<StudentRecord> rs(30);
  for (size_t i = 0; i < rs.size(); ++i) rs[i].autorizacion = QStringLiteral("A%1").arg(i % 3);
  resumir(rs);
  EXPECT_EQ(autNotices, 2);       // emptied, counted
  EXPECT_EQ(servNotices, 2 + 3);  // emptied, counted, one per authorization of the second pass
  EXPECT_FALSE(aut().signalsBlocked());
  EXPECT_FALSE(serv().signalsBlocked());
  EXPECT_EQ(cellOf(serv(), 0, "NAlumnos"), "30");

  autNotices = 0;
  StudentRecords bad(records({[](StudentRecord& r) { r.beca = "x"; }}));
  failingRun(bad);
  EXPECT_EQ(autNotices, 2);
  EXPECT_FALSE(aut().signalsBlocked());
}
