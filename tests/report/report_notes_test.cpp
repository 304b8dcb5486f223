// What the reader notes about a campus's tables reaches the report's progress
// lines; --codepage chooses the code page of every table.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <fstream>

#include "ReportFixture.h"
#include "ReportOptions.h"
#include "ReportRunner.h"

using namespace tabulex;

namespace {

QString runReport(const QStringList& args, int* status) {
  QString out, err;
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  *status = report::ReportRunner({QDir::tempPath() + QLatin1Char('/'), QStringLiteral("kelpav7"), 0}, outStream, errStream)
                .run(args);
  return err;
}

}  // namespace

TEST(ReportNotes, TableNotesArePrintedWithTheCampusProgressLines) {
  testsupport::SourceDbBuilder b;
  reporttest::fillInstitute(b);
  b.write();
  const std::string cursos = (b.folder() / "PL02" / "Cursos.DB").string();
  {
    std::fstream f(cursos, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0x6A);
    f.write("\0\0", 2);  // the header names no code page
  }
  QTemporaryDir out;
  const QStringList args = {"--origen", QString::fromStdString(b.folder().string()), "--desde", "01/09/2015", "--hasta",
                            "31/12/2015", "--plantel", "PL02", "--salida", out.path(), "--tipo", "txt"};
  int status = -1;
  QString err = runReport(args, &status);
  ASSERT_EQ(status, 0) << err.toStdString();
  const QString note = QStringLiteral("PL02: aviso: La tabla %1 no declara su página de códigos; se lee como 437")
                           .arg(QString::fromStdString(cursos));
  EXPECT_TRUE(err.contains(note)) << err.toStdString();

  err = runReport(args + QStringList{"--codepage", "1252"}, &status);
  ASSERT_EQ(status, 0) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("aviso"))) << err.toStdString();
}

TEST(ReportNotes, CodePageOptionTakesOnlyAKnownCodePage) {
  const QStringList base = {"--origen", "/x", "--desde", "01/09/2015", "--hasta", "31/12/2015", "--plantel", "PL02",
                            "--salida", "/tmp/y"};
  EXPECT_EQ(report::parseReportOptions(base).codePage, -1);
  EXPECT_EQ(report::parseReportOptions(base + QStringList{"--codepage", "850"}).codePage, 850);
  for (const char* wrong : {"0", "latin", "123456"}) {
    try {
      report::parseReportOptions(base + QStringList{"--codepage", wrong});
      ADD_FAILURE() << wrong;
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("--codepage"))) << e.what();
    }
  }
}
