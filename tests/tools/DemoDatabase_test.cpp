/*
 * Checks the shared demo database that DemoFixture writes once: the tables each campus holds, what
 * the campus and student queries return over it, the irregular rows it must carry, the spread of
 * values across campuses, and that its tables need the password. Tables are read back through the
 * engine's Paradox reader and queries run through the engine's SQL, so every test checks the
 * generator and the reader together. All tests read the same fixture instance and never write to
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "DemoFixture.h"
#include "DemoStudentQuery.h"
#include "EngineError.h"
#include "FilterText.h"
#include "CampusQueryText.h"

using namespace tabulex;
using testsupport::DemoFixture;
using testsupport::textsOf;

namespace {

// These three keys match DemoFixture::options, which asks for three planteles, named PL01 upward
// in order.
const std::vector<std::string> kCampuses{"PL01", "PL02", "PL03"};
const std::vector<std::string> kCampusTables{"AlumnosCursos", "Prospectos", "Alumnos", "Autorizaciones",
                                             "Cursos",        "Especialidades", "Areas"};

// With 2015 as the last year, the criteria select only course starts in 2015, which
// DateConditionSelectsStartsInRange relies on.
std::string studentQuery(const std::string& campus, bool withCriteria) {
  return testsupport::demoStudentQuery(campus, withCriteria, 2015);
}

// Throws with the column's name instead of indexing with -1, so a missing column fails the test
// clearly.
const engine::ResultColumn& column(const engine::ResultSet& result, const std::string& name) {
  const int index = result.columnIndex(name);
  if (index < 0) throw std::runtime_error("falta la columna " + name);
  return result.columns[static_cast<std::size_t>(index)];
}

}  // namespace

TEST(DemoDatabase, HoldsPlantelesMunicipiosAndSevenTablesPerCampus) {
  const auto& demo = DemoFixture::instance();
  const auto planteles = demo.table("Planteles");
  // A multiset, so a duplicated campus key would also fail the comparison.
  EXPECT_EQ(textsOf(*planteles, "ClaveCorta"), std::multiset<std::string>(kCampuses.begin(), kCampuses.end()));
  EXPECT_GT(demo.table("KBLM/Municipios")->rowCount, 0u);
  for (const auto& campus : kCampuses)
    for (const auto& table : kCampusTables)
      EXPECT_GT(demo.table(campus + "/" + table)->rowCount, 0u) << campus << "/" << table;
}

TEST(DemoDatabase, CampusQueryListsEveryCampusOneWithoutMunicipality) {
  const auto result =
      DemoFixture::instance().query(filter::campusQueryLines("KBLM").join("\r\n").toStdString());
  // One row per plantel; the query must keep PL03 even though it has no municipality.
  ASSERT_EQ(result->rowCount, 3u);
  const auto& key = column(*result, "ClaveCorta");
  const auto& municipio = column(*result, "Municipio");
  std::map<std::string, bool> named;
  for (std::size_t r = 0; r < result->rowCount; ++r)
    named[std::string(key.textAt(r))] = !municipio.isNull(r) && !municipio.textAt(r).empty();
  EXPECT_EQ(named, (std::map<std::string, bool>{{"PL01", true}, {"PL02", true}, {"PL03", false}}));
}

// Every field the student query names exists with the type it is used as, and
// every enrolment comes out once per Prospectos row of its student (the other
// keys are unique).
TEST(DemoDatabase, StudentQueryReadsEveryCampusWithTypedColumns) {
  const auto& demo = DemoFixture::instance();
  for (const auto& campus : kCampuses) {
    SCOPED_TRACE(campus);
    const auto result = demo.query(studentQuery(campus, false));
    // 18 columns: the 16 typed below, plus two whose types this test does not check.
    ASSERT_EQ(result->columnCount(), 18u);
    const std::map<std::string, engine::DataType> types{
        {"Status", engine::DataType::Text},      {"CEscolaridad", engine::DataType::Integer},
        {"Autorizacion", engine::DataType::Text}, {"fnacimiento", engine::DataType::Date},
        {"Edad", engine::DataType::Float},       {"Sexo", engine::DataType::Text},
        {"CCurso", engine::DataType::Text},      {"Finicio", engine::DataType::Date},
        {"FFin", engine::DataType::Date},        {"TipoCurso", engine::DataType::Integer},
        {"beca", engine::DataType::Integer},     {"NHoras", engine::DataType::Float},
        {"Curso", engine::DataType::Text},       {"Especialidad", engine::DataType::Text},
        {"ClaveEspecialidad", engine::DataType::Text}, {"Area", engine::DataType::Text}};
    for (const auto& [name, type] : types)
      EXPECT_EQ(column(*result, name).type, type) << name;

    const auto enrolments = demo.table(campus + "/AlumnosCursos");
    const auto prospects = textsOf(*demo.table(campus + "/Prospectos"), "RegistroAlumno");
    // Each enrolment contributes one row per matching Prospectos row, and max keeps an unmatched
    // one at 1. A student with two prospect rows adds 2, and one with none adds 1.
    std::size_t expected = 0;
    for (const auto& registro : textsOf(*enrolments, "RegistroAlumno"))
      expected += std::max<std::size_t>(1, prospects.count(registro));
    EXPECT_EQ(result->rowCount, expected);
    EXPECT_GT(expected, enrolments->rowCount);  // the prospect registered twice

    // Ages come out for students with a birth date and a course start.
    const auto& edad = column(*result, "Edad");
    std::size_t aged = 0;
    for (std::size_t r = 0; r < result->rowCount; ++r)
      if (!edad.isNull(r)) {
        ++aged;
        EXPECT_GE(edad.floatAt(r), 10.0);
        EXPECT_LT(edad.floatAt(r), 80.0);
      }
    // More than nine tenths must have an age, using integer division: with 1005 rows, 1005*9/10 =
    // 904, so aged must be at least 905.
    EXPECT_GT(aged, result->rowCount * 9 / 10);
  }
}

TEST(DemoDatabase, DateConditionSelectsStartsInRange) {
  const auto result = DemoFixture::instance().query(studentQuery("PL01", true));
  ASSERT_GT(result->rowCount, 0u);
  const auto& finicio = column(*result, "Finicio");
  const auto& status = column(*result, "Status");
  // Date cells compare as day counts, the same scale daysFromCivil returns, so the range check is
  // plain integer comparison.
  const std::int64_t first = engine::daysFromCivil(2015, 1, 1), last = engine::daysFromCivil(2015, 12, 31);
  for (std::size_t r = 0; r < result->rowCount; ++r) {
    ASSERT_FALSE(finicio.isNull(r));
    EXPECT_GE(finicio.intAt(r), first);
    EXPECT_LE(finicio.intAt(r), last);
    // The criteria list only upper-case student states, so the lower-case "acreditado" row that
    // the demo carries must be filtered out.
    EXPECT_NE(status.textAt(r), "acreditado");
  }
}

TEST(DemoDatabase, EveryCampusCarriesTheOddRowsOfRealDatabases) {
  const auto& demo = DemoFixture::instance();
  for (const auto& campus : kCampuses) {
    SCOPED_TRACE(campus);
    const auto enrolments = demo.table(campus + "/AlumnosCursos");
    const auto authorizations = demo.table(campus + "/Autorizaciones");
    const auto enrolled = textsOf(*enrolments, "RegistroAlumno");
    const auto students = textsOf(*demo.table(campus + "/Alumnos"), "Registro");
    const auto prospects = textsOf(*demo.table(campus + "/Prospectos"), "RegistroAlumno");
    const auto keys = textsOf(*authorizations, "Autorizacion");
    const auto courses = textsOf(*demo.table(campus + "/Cursos"), "Clave");

    // Generic, so it works on the multisets that textsOf returns.
    const auto any = [](const auto& values, auto predicate) {
      return std::any_of(values.begin(), values.end(), predicate);
    };
    // Each check passes when at least one row breaks the link, so every campus carries at least
    // one orphan of each kind.
    EXPECT_TRUE(any(textsOf(*enrolments, "Autorizacion"), [&](const std::string& k) { return !keys.count(k); }))
        << "una inscripción sin autorización";
    EXPECT_TRUE(any(enrolled, [&](const std::string& r) { return !students.count(r); })) << "sin Alumnos";
    EXPECT_TRUE(any(enrolled, [&](const std::string& r) { return !prospects.count(r); })) << "sin Prospectos";
    // A prospect key that appears exactly twice is the source of the duplicated join row counted
    // in StudentQueryReadsEveryCampusWithTypedColumns.
    EXPECT_TRUE(any(prospects, [&](const std::string& r) { return prospects.count(r) == 2; }))
        << "prospecto repetido";
    EXPECT_TRUE(any(textsOf(*authorizations, "CCurso"), [&](const std::string& c) { return !courses.count(c); }))
        << "curso ausente de Cursos";
    // Exactly one lower-case status and one lower-case sex in each campus.
    EXPECT_EQ(textsOf(*enrolments, "Status").count("acreditado"), 1u);
    EXPECT_EQ(textsOf(*demo.table(campus + "/Alumnos"), "Sexo").count("m"), 1u);

    // Counts the rows whose null flag is set in the named field's column.
    const auto nulls = [](const engine::Table& t, const char* field) {
      const auto& c = t.columns.at(static_cast<std::size_t>(t.fieldIndex(field)));
      std::size_t n = 0;
      for (std::size_t r = 0; r < t.rowCount; ++r) n += c.isNull(r) ? 1 : 0;
      return n;
    };
    EXPECT_GE(nulls(*authorizations, "Finicio"), 1u);
    EXPECT_GE(nulls(*authorizations, "FFin"), 1u);
    EXPECT_GE(nulls(*enrolments, "CEscolaridad"), 1u);
  }
}

TEST(DemoDatabase, SpreadsEveryValueTheSummariesTellApart) {
  const auto& demo = DemoFixture::instance();
  std::set<std::string> statuses, states, sexes, codeKinds;
  std::set<std::int64_t> schooling, courseTypes, years;
  bool scholarshipHolder = false, noScholarship = false, aroundToday = false;
  // Matches DemoFixture::options().today, so the "around today" check does not depend on the real
  // date.
  const std::int64_t today = engine::daysFromCivil(2025, 6, 15);
  for (const auto& campus : kCampuses) {
    const auto enrolments = demo.table(campus + "/AlumnosCursos");
    for (const auto& s : textsOf(*enrolments, "Status")) statuses.insert(s);
    const auto& esco = enrolments->columns[static_cast<std::size_t>(enrolments->fieldIndex("CEscolaridad"))];
    for (std::size_t r = 0; r < enrolments->rowCount; ++r)
      if (!esco.isNull(r)) schooling.insert(esco.intAt(r));
    for (const auto& s : textsOf(*demo.table(campus + "/Alumnos"), "Sexo")) sexes.insert(s);

    const auto prospects = demo.table(campus + "/Prospectos");
    const auto& beca = prospects->columns[static_cast<std::size_t>(prospects->fieldIndex("beca"))];
    for (std::size_t r = 0; r < prospects->rowCount; ++r) {
      if (beca.isNull(r)) continue;
      EXPECT_GE(beca.intAt(r), 0);
      EXPECT_LE(beca.intAt(r), 100);
      (beca.intAt(r) > 0 ? scholarshipHolder : noScholarship) = true;
    }

    const auto auths = demo.table(campus + "/Autorizaciones");
    for (const auto& s : textsOf(*auths, "Estado")) states.insert(s);
    for (const auto& c : textsOf(*auths, "CCurso"))
      codeKinds.insert(c.find("CCO") != std::string::npos   ? "CCO"
                       : c.find("EBC") != std::string::npos ? "EBC"
                                                            : "otro");
    const auto& tipo = auths->columns[static_cast<std::size_t>(auths->fieldIndex("TipoCurso"))];
    const auto& inicio = auths->columns[static_cast<std::size_t>(auths->fieldIndex("Finicio"))];
    for (std::size_t r = 0; r < auths->rowCount; ++r) {
      // Types other than 1, 2 and 4 collapse to -1, so the set shows that some unusual type exists
      // without listing them all.
      courseTypes.insert(tipo.intAt(r) == 1 || tipo.intAt(r) == 2 || tipo.intAt(r) == 4 ? tipo.intAt(r) : -1);
      if (inicio.isNull(r)) continue;
      int y;
      unsigned m, d;
      engine::civilFromDays(inicio.intAt(r), y, m, d);
      years.insert(y);
      // A start within 365 days on either side of today counts, because llabs takes the distance
      // in days.
      aroundToday = aroundToday || std::llabs(inicio.intAt(r) - today) < 365;
    }
  }
  EXPECT_EQ(statuses, (std::set<std::string>{"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO", "acreditado"}));
  EXPECT_EQ(states, (std::set<std::string>{"APARTADO", "ACTIVO", "TERMINADO", "CANCELADO"}));
  EXPECT_EQ(sexes, (std::set<std::string>{"F", "M", "m"}));
  // Every schooling value from 0 through 8 must occur somewhere across the three campuses.
  EXPECT_EQ(schooling, (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(courseTypes, (std::set<std::int64_t>{-1, 1, 2, 4}));
  EXPECT_EQ(codeKinds, (std::set<std::string>{"CCO", "EBC", "otro"}));
  EXPECT_TRUE(scholarshipHolder);
  EXPECT_TRUE(noScholarship);
  EXPECT_TRUE(years.count(2014) && years.count(2015) && years.count(2016));
  EXPECT_TRUE(aroundToday);
}

TEST(DemoDatabase, TablesOpenOnlyWithThePassword) {
  const auto path = (DemoFixture::instance().folder() / "PL01" / "Alumnos.DB").string();
  // A wrong password and an empty password list must both throw EngineError, while kPassword opens
  // the same file.
  EXPECT_THROW(engine::readParadoxTable(path, {"otra"}), engine::EngineError);
  EXPECT_THROW(engine::readParadoxTable(path, {}), engine::EngineError);
  EXPECT_NO_THROW(engine::readParadoxTable(path, {DemoFixture::kPassword}));
}
