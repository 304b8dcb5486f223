// The programs' own signals: SIGXFSZ is ignored by every program, so a write
// past the file-size limit fails with its reason instead of killing it;
// tabulex-sql's SIGINT or SIGTERM end it with "interrumpido" and 128 + the
// signal's number. (tabulex-report's are in interrupted_report_test.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ReportFixture.h"

namespace {

QString sqlTool() { return QStringLiteral(TABULEX_BINARY_DIR "/tools/sql/tabulex-sql"); }

// Whether the process has `signal` in one of its masks ("SigCgt:" caught,
// "SigIgn:" ignored).
bool inMask(qint64 pid, const char* mask, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(mask))
      return (line.mid(qstrlen(mask)).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}
bool catches(qint64 pid, int signal) { return inMask(pid, "SigCgt:", signal); }

}  // namespace

TEST(SqlProgram, AResultPastTheFileSizeLimitFailsWithItsReason) {
  tabulex::testsupport::SourceDbBuilder b;
  tabulex::reporttest::fillInstitute(b);
  b.write("");
  QTemporaryDir out;
  QProcess p;
  p.setStandardOutputFile(out.filePath("resultado.txt"));
  p.setChildProcessModifier([] {
    rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  p.start(sqlTool(), {QString::fromStdString(b.folder().string()), "SELECT * FROM Planteles"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
            "tabulex-sql: no se puede escribir el resultado: Archivo demasiado grande\n");
}

TEST(SqlProgram, SigintOrSigtermEndTheRunSayingInterrumpido) {
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    QProcess p;
    p.start(sqlTool(), {QStringLiteral("/tmp")});  // waits for the statement on standard input
    ASSERT_TRUE(p.waitForStarted());
    for (int i = 0; i < 500 && !catches(p.processId(), signal); ++i) QThread::msleep(10);
    ASSERT_TRUE(catches(p.processId(), signal));
    ::kill(static_cast<pid_t>(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), status);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "tabulex-sql: interrumpido\n");
  }
}

TEST(ProgramSignals, TheWindowProgramAndTabulexSqlIgnoreSigxfsz) {
  const QString programs[] = {QStringLiteral(TABULEX_BINARY_DIR "/src/app/tabulex"), sqlTool()};
  for (const QString& program : programs) {
    QProcess p;
    p.setProcessEnvironment([] {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      return env;
    }());
    p.start(program, program == sqlTool() ? QStringList{QStringLiteral("/tmp")} : QStringList{});
    ASSERT_TRUE(p.waitForStarted()) << program.toStdString();
    bool ignored = false;
    for (int i = 0; i < 500 && !(ignored = inMask(p.processId(), "SigIgn:", SIGXFSZ)); ++i) QThread::msleep(10);
    EXPECT_TRUE(ignored) << program.toStdString();
    p.kill();
    p.waitForFinished();
  }
}
