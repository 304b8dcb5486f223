#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <optional>

#include "MemTable.h"
#include "ReportFixture.h"
#include "ReportRunner.h"
#include "ReportTestSupport.h"

using namespace tabulex;
using namespace tabulex::reporttest;
using report::ReportOptions;

namespace {

const QStringList kCampusSheets = {"Alumnos", "Autorizaciones", "Servicios", "Edad y Escolaridad", "Codigo"};

report::ReportEnvironment environment() { return {QDir::tempPath() + QLatin1Char('/'), QStringLiteral("kelpav7")}; }

struct ReportRun {
  int status = -1;
  QString err;
};

ReportRun runReport(const QStringList& args) {
  ReportRun run;
  QString out;
  QTextStream outStream(&out);
  QTextStream errStream(&run.err);
  run.status = report::ReportRunner(environment(), outStream, errStream).run(args);
  return run;
}

QStringList periodArgs(const QString& origen, const QString& salida) {
  return {"--origen", origen, "--desde", "01/09/2015", "--hasta", "31/12/2015", "--criterios", "inscritos,acreditados",
          "--salida", salida};
}

// The institute written once and reported with --todos for every test of
// the suite; each test reads the files back.
class InstituteReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    builder_ = new testsupport::SourceDbBuilder;
    fillInstitute(*builder_);
    builder_->write();
    out_ = new QTemporaryDir;
    args_ = periodArgs(QString::fromStdString(builder_->folder().string()), out_->path()) + QStringList{"--todos"};
    run_ = runReport(args_);
  }
  static void TearDownTestSuite() {
    delete out_;
    delete builder_;
  }
  static ReportOptions options() { return report::parseReportOptions(args_); }
  static QString file(const QString& name) { return out_->path() + QLatin1Char('/') + name; }

  static testsupport::SourceDbBuilder* builder_;
  static QTemporaryDir* out_;
  static QStringList args_;
  static ReportRun run_;
};

testsupport::SourceDbBuilder* InstituteReport::builder_ = nullptr;
QTemporaryDir* InstituteReport::out_ = nullptr;
QStringList InstituteReport::args_;
ReportRun InstituteReport::run_;

}  // namespace

TEST_F(InstituteReport, EachCampusWorkbookHoldsWhatTheWindowsProduce) {
  ASSERT_EQ(run_.status, 0) << run_.err.toStdString();
  EXPECT_TRUE(run_.err.contains("PL02: consulta")) << run_.err.toStdString();
  EXPECT_TRUE(run_.err.trimmed().section('\n', -1).contains("3 de 3 planteles escritos en")) << run_.err.toStdString();
  report::ReportSession session(environment());
  for (const std::string& k : campusKeys()) {
    const QString key = QString::fromStdString(k);
    SCOPED_TRACE(k);
    const CampusExpectation e = expectCampus(options(), key);
    ASSERT_GT(e.query->rowCount(), 0);
    ASSERT_GT(e.tables->TablaAutorizaciones()->rowCount(), 0);
    const QJsonObject book = readBook(file(key + ".xlsx"));
    QStringList order;
    for (const QJsonValue& v : book.value("order").toArray()) order << v.toString();
    ASSERT_EQ(order, kCampusSheets);
    const QString title = e.text.descripcion;
    EXPECT_EQ(title, "Inscritos y Acreditados en 01/09/2015-31/12/2015");
    expectSheetEquals(sheetRows(book, "Alumnos"), *e.query, title, "Alumnos");
    expectSheetEquals(sheetRows(book, "Autorizaciones"), *e.tables->TablaAutorizaciones(), title, "Autorizaciones");
    expectSheetEquals(sheetRows(book, "Servicios"), *e.tables->TablaServicios(), title, "Servicios");
    expectSheetEquals(sheetRows(book, "Edad y Escolaridad"), *e.tables->TablaEdadEscolaridad(), title, "Edad");

    const QJsonArray code = sheetRows(book, "Codigo");
    ASSERT_EQ(code.size(), e.text.sql.size() + 3);
    EXPECT_EQ(code[0].toArray()[0].toString(), title);
    for (int i = 0; i < e.text.sql.size(); ++i) {
      // A line of blanks (" and ") stays as it is.
      EXPECT_EQ(code[i + 2].toArray()[0].toString(), e.text.sql[i]) << i;
    }
  }
}

TEST_F(InstituteReport, InstituteWorkbookAddsUpTheCampuses) {
  ASSERT_EQ(run_.status, 0) << run_.err.toStdString();
  report::ReportSession session(environment());
  std::vector<CampusExpectation> campuses;
  for (const std::string& k : campusKeys()) campuses.push_back(expectCampus(options(), QString::fromStdString(k)));
  const QJsonObject book = readBook(file("Instituto.xlsx"));
  QStringList order;
  for (const QJsonValue& v : book.value("order").toArray()) order << v.toString();
  ASSERT_EQ(order, (QStringList{"Autorizaciones", "Servicios", "Edad y Escolaridad"}));
  const QString title = campuses[0].text.descripcion;

  // Autorizaciones: the rows of every campus, campus after campus.
  const QJsonArray aut = sheetRows(book, "Autorizaciones");
  int row = 2;
  for (const CampusExpectation& e : campuses) {
    const MemTable& t = *e.tables->TablaAutorizaciones();
    for (int r = 0; r < t.rowCount(); ++r, ++row)
      for (int f = 0; f < t.fieldCount(); ++f) EXPECT_TRUE(cellMatches(aut[row].toArray()[f], t, r, f, true)) << row;
  }
  EXPECT_EQ(aut.size(), row + 1);
  EXPECT_EQ(aut[0].toArray()[0].toString(), title);

  // Servicios: summed by service type and course code (case ignored, as the
  // window's lookup); a counter is empty only where every campus left it so.
  const QStringList counters = {"Grupos", "NAlumnos", "Hombres", "Mujeres", "18oMenos", "19-24",
                                "25-34",  "35-44",    "45-54",   "55-64",   "65oMas"};
  using Key = std::pair<qint64, QString>;
  std::map<Key, std::vector<std::optional<qint64>>> sums;
  int partlyEmpty = 0;
  std::map<Key, std::vector<int>> emptyIn;
  for (const CampusExpectation& e : campuses) {
    const MemTable& t = *e.tables->TablaServicios();
    for (int r = 0; r < t.rowCount(); ++r) {
      const Key key{t.value(r, t.fieldIndex("TipoServicio")).toLongLong(), t.value(r, t.fieldIndex("CCurso")).toString().toLower()};
      auto& sum = sums[key];
      sum.resize(static_cast<size_t>(counters.size()));
      emptyIn[key].resize(static_cast<size_t>(counters.size()));
      for (int c = 0; c < counters.size(); ++c) {
        const int f = t.fieldIndex(counters[c]);
        if (t.isNull(r, f)) {
          ++emptyIn[key][static_cast<size_t>(c)];
          continue;
        }
        sum[static_cast<size_t>(c)] = sum[static_cast<size_t>(c)].value_or(0) + t.value(r, f).toLongLong();
      }
    }
  }
  for (const auto& [key, counts] : emptyIn)
    for (size_t c = 0; c < counts.size(); ++c)
      if (counts[c] > 0 && sums[key][c].has_value()) ++partlyEmpty;
  ASSERT_GT(partlyEmpty, 0) << "the fixture should leave some counters empty in some campuses only";

  const QJsonArray serv = sheetRows(book, "Servicios");
  ASSERT_EQ(serv.size(), static_cast<qsizetype>(sums.size()) + 3);
  EXPECT_EQ(serv[0].toArray()[0].toString(), title);
  QStringList header;
  for (const QJsonValue& v : serv[1].toArray()) header << v.toString();
  const int tipoCol = static_cast<int>(header.indexOf("TipoServicio"));
  const int cursoCol = static_cast<int>(header.indexOf("CCurso"));
  bool mergedAcrossCase = false;
  for (qsizetype r = 2; r < serv.size() - 1; ++r) {
    const QJsonArray cells = serv[r].toArray();
    const Key key{static_cast<qint64>(cells[tipoCol].toDouble()), cells[cursoCol].toString().toLower()};
    ASSERT_TRUE(sums.count(key)) << key.second.toStdString();
    if (key.second == "xcco-a1") mergedAcrossCase = true;
    for (int c = 0; c < counters.size(); ++c) {
      const QJsonValue cell = cells[header.indexOf(counters[c])];
      const auto& expected = sums[key][static_cast<size_t>(c)];
      if (expected)
        EXPECT_EQ(cell.toDouble(-1), static_cast<double>(*expected)) << key.second.toStdString() << " " << counters[c].toStdString();
      else
        EXPECT_TRUE(cell.isNull()) << key.second.toStdString() << " " << counters[c].toStdString();
    }
  }
  EXPECT_TRUE(mergedAcrossCase);

  // Edad y Escolaridad: cell by cell.
  const QJsonArray edad = sheetRows(book, "Edad y Escolaridad");
  const MemTable& first = *campuses[0].tables->TablaEdadEscolaridad();
  ASSERT_EQ(edad.size(), first.rowCount() + 3);
  for (int r = 0; r < first.rowCount(); ++r) {
    const QJsonArray cells = edad[r + 2].toArray();
    EXPECT_EQ(cells[0].toString(), first.value(r, 0).toString());
    for (int f = 1; f < first.fieldCount(); ++f) {
      qint64 sum = 0;
      for (const CampusExpectation& e : campuses) sum += e.tables->TablaEdadEscolaridad()->value(r, f).toLongLong();
      EXPECT_EQ(cells[f].toDouble(-1), static_cast<double>(sum)) << r << "," << f;
    }
  }
}

TEST(CampusFailure, IsReportedAndTheOtherCampusesAreStillWritten) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.campus("PL02").omit("Cursos");
  b.write();
  QTemporaryDir out;
  const ReportRun run = runReport(periodArgs(QString::fromStdString(b.folder().string()), out.path()) + QStringList{"--todos"});
  EXPECT_EQ(run.status, 1);
  const QString last = run.err.trimmed().section('\n', -1);
  EXPECT_TRUE(last.contains("2 de 3 planteles escritos")) << last.toStdString();
  EXPECT_TRUE(last.contains("fallaron: PL02 (")) << last.toStdString();
  EXPECT_TRUE(last.contains("Cursos")) << "the engine's message names the missing table: " << last.toStdString();
  EXPECT_TRUE(QFile::exists(out.filePath("PL01.xlsx")));
  EXPECT_FALSE(QFile::exists(out.filePath("PL02.xlsx")));
  EXPECT_TRUE(QFile::exists(out.filePath("PL03.xlsx")));

  // The institute's workbook holds the campuses that were written.
  const QJsonArray aut = sheetRows(readBook(out.filePath("Instituto.xlsx")), "Autorizaciones");
  const int plantel = static_cast<int>(aut[1].toArray().toVariantList().indexOf("ClaveCorta"));
  QSet<QString> seen;
  for (qsizetype r = 2; r < aut.size() - 1; ++r) seen.insert(aut[r].toArray()[plantel].toString());
  EXPECT_EQ(seen, (QSet<QString>{"PL01", "PL03"}));
}

// Two keys that differ only where a file name cannot follow would write the
// same files: the later campus is refused instead of overwriting the earlier
// one.
TEST(CampusFileNames, AKeyWhoseFilesAnotherCampusWroteIsRefused) {
  struct Case {
    std::vector<std::string> listed;  // in Planteles
    QStringList args;
    QString file;  // written once, by `owner`
    QString owner;
    QString refused;
  };
  const Case cases[] = {
      {{"PL.1", "PL_1"}, {"--plantel", "PL.1", "--plantel", "PL_1"}, "PL_1.xlsx", "PL.1", "PL_1"},
      {{"PL#1", "PL&1"}, {"--todos"}, "PL_1.xlsx", "PL#1", "PL&1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused.toStdString());
    testsupport::SourceDbBuilder b;
    b.addMunicipio({14, 120, "Zapopan"});
    int number = 1;
    for (const std::string& key : c.listed) {
      b.addPlantel({key, "14EIC000" + std::to_string(number), "PL", "Plantel " + key, 14, 120});
      fillCampus(b, key, number++);
    }
    b.write();
    QTemporaryDir out;
    const ReportRun run = runReport(periodArgs(QString::fromStdString(b.folder().string()), out.path()) + c.args);
    EXPECT_EQ(run.status, 1);
    const QString last = run.err.trimmed().section('\n', -1);
    EXPECT_TRUE(last.contains(QStringLiteral("1 de 2 planteles escritos"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("fallaron: %1 (sus archivos tendrían el nombre de los de %2)").arg(c.refused, c.owner)))
        << last.toStdString();
    // The file holds the owner's rows, not the refused campus's.
    const QJsonObject book = readBook(out.filePath(c.file));
    const QJsonArray rows = sheetRows(book, book.value("order").toArray()[0].toString());
    ASSERT_GT(rows.size(), 3);
    const QString firstCell = rows[2].toArray()[0].toString();
    EXPECT_FALSE(firstCell.startsWith(c.refused)) << firstCell.toStdString();
  }
}

TEST(EditedStatement, SqlFileRunsInsteadOfTheBuiltOne) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.write();
  QTemporaryDir out;
  const QStringList args =
      periodArgs(QString::fromStdString(b.folder().string()), out.path()) + QStringList{"--plantel", "PL03"};
  // The built statement without its conditions: every enrolment of the campus.
  QStringList edited = filter::buildFilterText(report::parseReportOptions(args).criteria("PL03")).sql;
  edited.erase(edited.begin() + edited.indexOf("where"), edited.end() - 1);
  QFile sql(out.filePath("editada.sql"));
  ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
  sql.write(edited.join("\r\n").toUtf8() + "\r\n");
  sql.close();

  const ReportRun run = runReport(args + QStringList{"--sql", sql.fileName()});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  report::ReportSession session(environment());
  const CampusExpectation e = expectCampus(report::parseReportOptions(args), "PL03", edited);
  const CampusExpectation built = expectCampus(report::parseReportOptions(args), "PL03");
  ASSERT_GT(e.query->rowCount(), built.query->rowCount());
  const QJsonObject book = readBook(out.filePath("PL03.xlsx"));
  expectSheetEquals(sheetRows(book, "Alumnos"), *e.query, e.text.descripcion, "Alumnos");
  expectSheetEquals(sheetRows(book, "Servicios"), *e.tables->TablaServicios(), e.text.descripcion, "Servicios");
  const QJsonArray code = sheetRows(book, "Codigo");
  ASSERT_EQ(code.size(), edited.size() + 3);
  EXPECT_EQ(code[code.size() - 2].toArray()[0].toString(), "Order by Autorizacion");
}

TEST(OtherTypes, EachGridFileBeginsWithTheDescription) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.write();
  const QString origen = QString::fromStdString(b.folder().string());
  for (const char* tipo : {"txt", "html", "xml"}) {
    SCOPED_TRACE(tipo);
    QTemporaryDir out;
    const QStringList args = periodArgs(origen, out.path()) + QStringList{"--plantel", "PL01", "--tipo", tipo};
    const ReportRun run = runReport(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString title = filter::buildFilterText(report::parseReportOptions(args).criteria("PL01")).descripcion;
    for (const QString& grid : kCampusSheets) {
      QFile f(out.filePath(QStringLiteral("PL01-%1.%2").arg(grid, QLatin1String(tipo))));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
      const QByteArray bytes = f.readAll();
      ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));  // UTF-16LE with its mark
      const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
      const qsizetype at = text.indexOf(title);
      ASSERT_GE(at, 0) << grid.toStdString();
      // The description comes before the header row.
      if (QLatin1String(tipo) == QLatin1String("txt")) {
        EXPECT_TRUE(text.startsWith(title + "\r\n")) << grid.toStdString();
      } else if (QLatin1String(tipo) == QLatin1String("html")) {
        EXPECT_LT(at, text.indexOf("<td class=\"s0\" width=")) << grid.toStdString();
      } else {
        EXPECT_LT(at, text.indexOf("<CELL StyleId=\"0\" Width=")) << grid.toStdString();
      }
    }
    if (QLatin1String(tipo) == QLatin1String("xml")) {
      // The document stays well-formed and counts the title line.
      QProcess xmllint;
      xmllint.start("xmllint", {"--xpath", "string(/CACHE/LINES/@RowCount)", out.filePath("PL01-Servicios.xml")});
      xmllint.waitForFinished();
      report::ReportSession session(environment());
      const CampusExpectation e = expectCampus(report::parseReportOptions(args), "PL01");
      EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed().toInt(),
                e.tables->TablaServicios()->rowCount() + 3);
    }
  }

  // Without a workbook the institute's grids are files of their own too.
  QTemporaryDir out;
  const QStringList args = periodArgs(origen, out.path()) + QStringList{"--todos", "--tipo", "txt"};
  ASSERT_EQ(runReport(args).status, 0);
  int rows = 0;
  {
    report::ReportSession session(environment());
    for (const std::string& k : campusKeys())
      rows += expectCampus(report::parseReportOptions(args), QString::fromStdString(k)).tables->TablaAutorizaciones()->rowCount();
  }
  QFile f(out.filePath("Instituto-Autorizaciones.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_EQ(text.count("\r\n"), rows + 3);  // title, header, rows, footer
  EXPECT_TRUE(QFile::exists(out.filePath("Instituto-Servicios.txt")));
  EXPECT_TRUE(QFile::exists(out.filePath("Instituto-Edad y Escolaridad.txt")));
}
