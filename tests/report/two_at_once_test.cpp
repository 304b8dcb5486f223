// tabulex-report writes two campuses at once: the files are the ones a run
// of one campus at a time writes, the institute adds the campuses up in
// their order, and every progress line is whole and names its own campus.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "InterruptSummary.h"
#include "ReportFixture.h"
#include "ReportOptions.h"
#include "ReportTestSupport.h"

using namespace tabulex;
using namespace tabulex::reporttest;

namespace {

struct ToolRun {
  int status = -1;
  QString err;
};

ToolRun runTool(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");  // the charts are drawn off screen, on the campuses' threads
  p.setProcessEnvironment(env);
  p.start(toolPath(), args);
  EXPECT_TRUE(p.waitForFinished(300000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Every file of the folder: its bytes, or for a workbook the bytes of each
// part but the one that holds the time it was made.
std::map<QString, QByteArray> contentsOf(const QString& folder) {
  std::map<QString, QByteArray> contents;
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
    const QString path = it.next();
    if (path.endsWith(QLatin1String(".xlsx"))) {
      QProcess python;
      python.start(QStringLiteral("/usr/bin/python3"),
                   {"-c",
                    "import sys, zipfile, hashlib\n"
                    "z = zipfile.ZipFile(sys.argv[1])\n"
                    "for n in z.namelist():\n"
                    "    if n != 'docProps/core.xml': print(n, hashlib.sha1(z.read(n)).hexdigest())\n",
                    path});
      EXPECT_TRUE(python.waitForFinished(60000)) << "python3 did not run";
      EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
      contents[it.fileName()] = python.readAllStandardOutput();
      continue;
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    contents[it.fileName()] = f.readAll();
  }
  return contents;
}

// The progress lines of each report without their times, in order, one
// report after another, the output folder written as <salida>; the lines
// that fit no known form under "?".
QString linesByReport(QString err, const QString& salida) {
  static const QRegularExpression progress("^\\[ *\\d+\\.\\d s\\] (?:(PL0[1-3]|Instituto): )?(.+)$");
  err.replace(salida, QStringLiteral("<salida>"));
  std::map<QString, QStringList> lines;
  const QStringList all = err.trimmed().split('\n');
  for (int i = 0; i + 1 < all.size(); ++i) {  // the closing line is the last
    if (all[i].startsWith(QLatin1String("QStandardPaths: "))) continue;  // Qt's own, on some machines
    const QRegularExpressionMatch m = progress.match(all[i]);
    if (!m.hasMatch()) {
      lines["?"] << all[i];
      continue;
    }
    // A line with another's time or name inside it is two lines run together.
    EXPECT_FALSE(m.captured(2).contains(QRegularExpression("\\[ *\\d+\\.\\d s\\]|PL0[1-3]: "))) << all[i].toStdString();
    lines[m.captured(1).isEmpty() ? QStringLiteral("(inicio)") : m.captured(1)] << m.captured(2);
  }
  QString text;
  for (const auto& [report, texts] : lines) text += report + QStringLiteral(":\n  ") + texts.join(QStringLiteral("\n  ")) + '\n';
  return text;
}

}  // namespace

TEST(TwoAtOnce, WriteTheFilesAndLinesOfOneAtATime) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.write();
  const QString origen = QString::fromStdString(b.folder().string());
  const QList<QStringList> cases = {{"--tipo", "xlsx", "--graficas"}, {"--tipo", "xls"}, {"--tipo", "html"},
                                    {"--tipo", "xml"}, {"--tipo", "txt"}};
  for (const QStringList& extra : cases) {
    SCOPED_TRACE(extra.join(' ').toStdString());
    QTemporaryDir one, two;
    const QStringList common = {"--origen", origen, "--desde", "01/09/2015", "--hasta", "31/12/2015", "--todos"};
    const ToolRun sequential = runTool(common + extra + QStringList{"--salida", one.path(), "--hilos", "1"});
    const ToolRun parallel = runTool(common + extra + QStringList{"--salida", two.path(), "--hilos", "2"});
    ASSERT_EQ(sequential.status, 0) << sequential.err.toStdString();
    ASSERT_EQ(parallel.status, 0) << parallel.err.toStdString();

    const std::map<QString, QByteArray> expected = contentsOf(one.path());
    const std::map<QString, QByteArray> written = contentsOf(two.path());
    ASSERT_GE(expected.size(), 4u);
    QStringList expectedNames, writtenNames;
    for (const auto& [name, bytes] : expected) expectedNames << name;
    for (const auto& [name, bytes] : written) writtenNames << name;
    ASSERT_EQ(writtenNames, expectedNames);
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(written.at(name) == bytes) << name.toStdString();

    const QString lines = linesByReport(parallel.err, two.path());
    EXPECT_EQ(lines.toStdString(), linesByReport(sequential.err, one.path()).toStdString());
    EXPECT_TRUE(lines.startsWith("(inicio):\n  lista de planteles\nInstituto:\n  consolidado de 3 planteles\nPL01:\n  consulta\n"))
        << lines.toStdString();
    EXPECT_TRUE(parallel.err.trimmed().section('\n', -1).startsWith("tabulex-report: 3 de 3 planteles escritos en"))
        << parallel.err.toStdString();
  }
}

// A campus that fails (a table missing) does not stop the one beside it;
// the closing line names the failures in key order, whichever ends first.
TEST(TwoAtOnce, AFailedCampusLetsTheOthersBeWrittenAndIsNamedInKeyOrder) {
  testsupport::SourceDbBuilder b;
  fillInstitute(b);
  b.campus("PL01").omit("Cursos");
  b.campus("PL03").omit("Alumnos");
  b.write();
  for (const char* hilos : {"1", "2"}) {
    SCOPED_TRACE(hilos);
    QTemporaryDir out;
    const ToolRun run = runTool({"--origen", QString::fromStdString(b.folder().string()), "--desde", "01/09/2015",
                                 "--hasta", "31/12/2015", "--todos", "--salida", out.path(), "--hilos", hilos});
    EXPECT_EQ(run.status, 1);
    const QString last = run.err.trimmed().section('\n', -1);
    static const QRegularExpression closing("^tabulex-report: 1 de 3 planteles escritos en \\d+\\.\\d s; "
                                            "fallaron: PL01 \\([^;]*Cursos[^;]*\\); PL03 \\([^;]*Alumnos[^;]*\\)$");
    EXPECT_TRUE(closing.match(last).hasMatch()) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression("\\] PL01: ERROR: [^\\n]*Cursos"))) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("PL02.xlsx")));
    EXPECT_TRUE(QFile::exists(out.filePath("Instituto.xlsx")));
    EXPECT_FALSE(QFile::exists(out.filePath("PL01.xlsx")));
    EXPECT_FALSE(QFile::exists(out.filePath("PL03.xlsx")));
  }
}

TEST(TwoAtOnce, HilosTakesOneOrTwo) {
  const QStringList base = {"--origen", "o", "--desde", "01/01/2015", "--hasta", "31/12/2015", "--todos", "--salida", "s"};
  EXPECT_EQ(report::parseReportOptions(base + QStringList{"--hilos", "1"}).hilos, 1);
  EXPECT_EQ(report::parseReportOptions(base + QStringList{"--hilos=2"}).hilos, 2);
  EXPECT_EQ(report::parseReportOptions(base).hilos, report::ReportOptions::defaultHilos());
  for (const char* wrong : {"0", "3", "dos", ""}) {
    SCOPED_TRACE(wrong);
    try {
      report::parseReportOptions(base + QStringList{"--hilos", wrong});
      ADD_FAILURE() << "accepted";
    } catch (const report::UsageError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains("--hilos espera 1 o 2")) << e.what();
    }
  }
}

TEST(TwoAtOnce, AnInterruptionNamesEveryReportUnderWay) {
  struct Case {
    QStringList underWay;
    QString after;
  };
  const Case cases[] = {
      {{}, " s; interrumpido"},
      {{"PL07"}, " s; interrumpido en PL07, cuyos archivos no se escribieron"},
      {{"PL07", "PL08"}, " s; interrumpido en PL07 y PL08, cuyos archivos no se escribieron"},
      {{"Instituto"}, " s; interrumpido en Instituto, cuyos archivos no se escribieron"},
  };
  for (const Case& c : cases) EXPECT_EQ(report::InterruptSummary::after(c.underWay), c.after);
  EXPECT_EQ(report::InterruptSummary::before(1, 10), "tabulex-report: 1 de 10 planteles escritos en ");
}
