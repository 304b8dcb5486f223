/*
 * Compares every cell of the three summary tables that SummaryRun fills with values that a
 * separate Python script computes from the same records. fixture() draws 4000 records from a
 * fixed-seed generator, and writeCsv writes them for the script, which prints a JSON object with
 * one array of rows per table. The same records feed SummaryRun through StudentRecords, and
 * expectSameTable compares cell by cell, printing at most ten mismatches per table. A
 * RecordingObserver collects what the run tells its window, so the test can check that no "No se
 * encontró" text was reported.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <random>

#include "MemTable.h"
#include "StudentRecords.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "SummaryTestSupport.h"
#include "WorkSheetEdadEscolaridad.h"

using namespace tabulex;
using namespace tabulex::test;

namespace {

// A campus-like mix: most records follow their authorization's course, with
// keys that differ only in case, long keys, empty keys, anomalous texts and
// every age, schooling and scholarship edge.
std::vector<StudentRecord> fixture() {
  // The fixed seed gives the same records on every run, so a mismatch can be reproduced.
  std::mt19937 rng(20150901);
  // pick draws a uniform index over the whole pool, so a value listed twice is drawn twice as
  // often.
  auto pick = [&](const auto& pool) { return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)]; };
  const std::vector<QString> codes = {"XCCO12", "xcco12", "EBC-3", "CCOEBC", "ABC", "", "XCCO-SOLDADURA-ARCO-NIVEL1",
                                      "XCCO-SOLDADURA-ARCO-NIVEL2", "ebc-3", "Ñandú-CCO"};
  // Types 2 and 4 are listed more than once to weight the draw; the invalid QVariant gives a null
  // TipoCurso.
  const std::vector<QVariant> types = {0, 1, 2, 2, 2, 3, 4, 4, QVariant()};
  const std::vector<QString> statuses = {"ACREDITADO", "ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO", "acreditado",
                                         "", "OTRO"};
  const std::vector<QString> schooling = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "12", "-1", "", "05", " 3"};
  const std::vector<QString> becas = {"0", "0", "50", "100", "150", "-5", "", "1"};
  const std::vector<QString> sexes = {"M", "m", "F", "f", "", "MASCULINO", "X", "F"};
  // Ages at and around each bracket edge, plus negative, zero and null ages.
  const std::vector<QVariant> edges = {14.0, 15.0, 18.0, 18.99, 19.0, 24.0, 25.0, 34.0, 35.0, 44.0,
                                       45.0, 54.0, 55.0, 64.0, 65.0, 0.0,  -0.5, QVariant()};
  struct Course {
    QString aut, code, name;
    QVariant type, hours;
  };
  std::vector<Course> courses;
  // 90 courses over 60 authorization keys: courses 60 to 89 reuse keys 0 to 29 in lower case.
  // Courses 0, 17, 34, 51, 68 and 85 get the long suffix, and course 89 has an empty key.
  for (int i = 0; i < 90; ++i) {
    QString aut = QStringLiteral("AUT-%1").arg(i % 60);
    if (i >= 60) aut = aut.toLower();                       // same key in lower case, maybe another course
    if (i % 17 == 0) aut += QStringLiteral("-EXTRA-LARGA");  // longer than the field
    if (i == 89) aut.clear();
    // Every fifth course gets a half-hour value for rounding: i=0 gives 40.5, i=10 gives 41.5 and
    // i=5 gives 42.5. The others get 20+i hours, and every eleventh course has null hours.
    const double hours = (i % 5 == 0) ? 40.5 + (i % 3) : 20 + i;
    courses.push_back({aut, pick(codes), QStringLiteral("Curso %1 ").arg(i).repeated(i % 9 == 0 ? 12 : 1),
                       pick(types), i % 11 == 0 ? QVariant() : QVariant(hours)});
  }
  std::vector<StudentRecord> out;
  // Each record takes a random course. Every 97th record gets a random code instead of its
  // course's code, every 50th gets the campus PL071, and every fourth takes its age from the edge
  // list.
  for (int n = 0; n < 4000; ++n) {
    const Course& c = pick(courses);
    StudentRecord r;
    r.autorizacion = c.aut;
    r.ccurso = (n % 97 == 0) ? pick(codes) : c.code;
    r.tipoCurso = c.type;
    r.nhoras = c.hours;
    r.curso = c.name;
    r.especialidad = QStringLiteral("Especialidad %1").arg(n % 7);
    r.claveEspecialidad = QStringLiteral("ESP-%1").arg(n % 7);
    r.area = QStringLiteral("Área %1").arg(n % 3);
    r.plantel = n % 50 == 0 ? QStringLiteral("PL071") : QStringLiteral("PL07");
    r.status = pick(statuses);
    r.edad = n % 4 == 0 ? pick(edges) : QVariant(std::uniform_real_distribution<double>(-1, 85)(rng));
    r.cEscolaridad = pick(schooling);
    r.beca = pick(becas);
    r.sexo = pick(sexes);
    out.push_back(r);
  }
  return out;
}

// Every cell is quoted and inner quotes are doubled, so commas, quotes and empty texts reach the
// script intact.
QString csvField(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// 17 significant digits keep a double exact through the text; a null value writes an empty cell.
QString variantText(const QVariant& v) { return v.isValid() ? QString::number(v.toDouble(), 'g', 17) : QString(); }

// The header's column order matches the order of cells below. ASSERT_TRUE can only return from a
// void function, which is why this helper returns nothing.
void writeCsv(const QString& path, const std::vector<StudentRecord>& rs) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QTextStream out(&f);
  out.setEncoding(QStringConverter::Utf8);
  out << "autorizacion,ccurso,tipoCurso,nhoras,curso,especialidad,claveEspecialidad,area,plantel,status,edad,"
         "cEscolaridad,beca,sexo\n";
  for (const StudentRecord& r : rs) {
    const QStringList cells = {r.autorizacion, r.ccurso, variantText(r.tipoCurso), variantText(r.nhoras), r.curso,
                               r.especialidad, r.claveEspecialidad, r.area, r.plantel, r.status,
                               variantText(r.edad), r.cEscolaridad, r.beca, r.sexo};
    QStringList quoted;
    for (const QString& c : cells) quoted << csvField(c);
    out << quoted.join(QLatin1Char(',')) << "\n";
  }
}

// Rows are compared in order. An expected JSON null must show as "null" in cellOf, and any other
// value is compared as its string.
void expectSameTable(const MemTable& table, const QJsonArray& expected) {
  SCOPED_TRACE(table.objectName().toStdString());
  ASSERT_EQ(table.rowCount(), expected.size());
  int mismatches = 0;
  for (int r = 0; r < table.rowCount(); ++r) {
    const QJsonArray row = expected[r].toArray();
    ASSERT_EQ(row.size(), table.fieldCount());
    for (int f = 0; f < table.fieldCount(); ++f) {
      const QString want = row[f].isNull() ? QStringLiteral("null") : row[f].toString();
      const QString got = cellOf(table, r, table.field(f).name);
      // Counting goes on past ten so the final check sees the total, but only the first ten
      // mismatches are printed.
      if (got != want && ++mismatches <= 10) {
        ADD_FAILURE() << "row " << r << " field " << table.field(f).name.toStdString() << ": got "
                      << got.toStdString() << ", expected " << want.toStdString();
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

TEST(SummaryReference, EveryCellAgreesWithAnIndependentComputation) {
  const std::vector<StudentRecord> rs = fixture();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString csv = dir.filePath(QStringLiteral("records.csv"));
  writeCsv(csv, rs);

  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TABULEX_SOURCE_DIR "/tests/results/summary_reference.py"), csv});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonObject expected = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  ASSERT_FALSE(expected.isEmpty());

  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  RecordingObserver observer;
  // The run reads the same records the CSV holds, so both computations start from the same data.
  StudentRecords query(rs);
  SummaryRun(tables, sheet).Resumir(query, &observer);

  // The fixture reaches the cases it is meant to.
  EXPECT_GT(expected["TablaAutorizaciones"].toArray().size(), 50);
  EXPECT_GT(expected["TablaServicios"].toArray().size(), 15);
  expectSameTable(*tables.TablaAutorizaciones(), expected["TablaAutorizaciones"].toArray());
  expectSameTable(*tables.TablaServicios(), expected["TablaServicios"].toArray());
  expectSameTable(*tables.TablaEdadEscolaridad(), expected["TablaEdadEscolaridad"].toArray());
  // The observer's events are joined so that one search covers every information text.
  EXPECT_FALSE(observer.events.join('|').contains(QStringLiteral("No se encontró")));
}
