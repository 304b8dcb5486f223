// The program itself: exit statuses, usage text, and the per-grid files of
// the other types, read back by xlrd.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "ReportTestSupport.h"

using namespace tabulex;
using namespace tabulex::reporttest;

namespace {

// A status of -1 means the process did not exit normally. Output and errors are kept apart because
// help goes to standard output and errors go to standard error.
struct Exit {
  int status = -1;
  QString out;
  QString err;
};

// Waits up to 300 seconds. A timeout fails the expectation but still returns whatever was read.
Exit runTool(const QStringList& args) {
  QProcess p;
  p.start(toolPath(), args);
  EXPECT_TRUE(p.waitForFinished(300000)) << toolPath().toStdString();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(ReportProgram, WrongOptionsGiveTheUsageTextAndStatus2) {
  const QStringList cases[] = {
      {},
      {"--origen", "/tmp", "--plantel", "PL01", "--desde", "01/09/2015", "--hasta", "31/12/2015"},  // no --salida
      {"--origen", "/tmp", "--todos", "--plantel", "PL01", "--desde", "01/09/2015", "--hasta", "31/12/2015", "--salida", "o"},
      {"--tipo", "pdf"},
      {"--origen", "/tmp", "--plantel", "PL01", "--desde", "1-9-2015", "--hasta", "31/12/2015", "--salida", "o",
       "--sql", "/no/existe.sql"},
  };
  for (const QStringList& args : cases) {
    const Exit e = runTool(args);
    EXPECT_EQ(e.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(e.err.startsWith("tabulex-report: ")) << e.err.toStdString();
    EXPECT_TRUE(e.err.contains("Uso: tabulex-report")) << e.err.toStdString();
  }
  // Both help spellings print the usage text to standard output, exit with 0, and must mention
  // every option listed below.
  for (const char* help : {"--ayuda", "--help"}) {
    const Exit e = runTool({help});
    EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(e.out.startsWith("Uso: tabulex-report"));
    for (const char* option : {"--origen", "--default", "--plantel", "--todos", "--desde", "--hasta", "--criterios",
                               "--estados", "--alumnos", "--edad", "--sql", "--salida", "--tipo"})
      EXPECT_TRUE(e.out.contains(option)) << option;
  }
}

TEST(ReportProgram, XlsWritesOneFilePerGridReadableByXlrd) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.write("");  // plain tables: the program's password setting plays no part
  QTemporaryDir out;
  const QStringList args = {"--origen", QString::fromStdString(b.folder().string()), "--plantel", "PL02", "--plantel",
                            "PL09",     "--desde", "01/09/2015", "--hasta", "31/12/2015", "--salida",
                            out.filePath("t3.xls")};
  const Exit e = runTool(args);
  // PL09 has no folder: it fails, PL02 is still written.
  EXPECT_EQ(e.status, 1) << e.err.toStdString();
  // The closing line counts only the campuses that were asked for: PL02 written and PL09 failed.
  EXPECT_TRUE(e.err.trimmed().section('\n', -1).contains("1 de 2 planteles escritos")) << e.err.toStdString();
  EXPECT_TRUE(e.err.trimmed().section('\n', -1).contains("fallaron: PL09")) << e.err.toStdString();

  // The same arguments are parsed here so the expected grids come from the windows' classes, not
  // from the program's output.
  const report::ReportOptions options = report::parseReportOptions(args);
  EXPECT_EQ(options.tipo, "xls");
  // Kept alive for the rest of the test; expectCampus opens its query under ReportSession::name().
  report::ReportSession session({QDir::tempPath() + "/", QString()});
  const CampusExpectation expected = expectCampus(options, "PL02");
  for (const char* grid : {"Alumnos", "Autorizaciones", "Servicios", "Edad y Escolaridad", "Codigo"}) {
    const QString path = out.filePath(QStringLiteral("t3-PL02-%1.xls").arg(grid));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QJsonObject book = readBook(path);
    // Each per-grid file holds exactly one sheet.
    ASSERT_EQ(book.value("order").toArray().size(), 1) << grid;
    const QJsonArray rows = sheetRows(book, book.value("order").toArray()[0].toString());
    // Every grid's title cell is the filter description. Only Servicios and Edad y Escolaridad are
    // then compared cell by cell below.
    EXPECT_EQ(rows[0].toArray()[0].toString(), expected.text.descripcion) << grid;
    if (QLatin1String(grid) == QLatin1String("Servicios"))
      expectSheetEquals(rows, *expected.tables->TablaServicios(), expected.text.descripcion, "Servicios xls");
    if (QLatin1String(grid) == QLatin1String("Edad y Escolaridad"))
      expectSheetEquals(rows, *expected.tables->TablaEdadEscolaridad(), expected.text.descripcion, "Edad xls");
  }
  // The campus that failed leaves no file behind.
  EXPECT_FALSE(QFile::exists(out.filePath("t3-PL09-Alumnos.xls")));
}
