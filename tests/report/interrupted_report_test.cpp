// tabulex-report when things go wrong: a file-size limit, a campus that
// fails after its first file, SIGINT and SIGTERM in the middle of a write.
// Each leaves whole files or none, says so, and touches nothing else; and a
// full run leaves the source folder exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <fstream>
#include <thread>

#include "../export/FolderSnapshot.h"
#include "AtomicFile.h"
#include "ReportFixture.h"
#include "ReportTestSupport.h"

using namespace tabulex;
using namespace tabulex::reporttest;
using tabulex::testing::addedNames;
using tabulex::testing::changedNames;
using tabulex::testing::FolderSnapshot;
using tabulex::testing::snapshotOf;

namespace {

const QStringList kTypes = {"html", "xml", "xls", "txt", "xlsx"};
const QStringList kGrids = {"Alumnos", "Autorizaciones", "Servicios", "Edad y Escolaridad", "Codigo"};
const QStringList kInstituteGrids = {"Autorizaciones", "Servicios", "Edad y Escolaridad"};

struct Exit {
  int status = -1;
  QString err;
  QString lastLine() const { return err.trimmed().section('\n', -1); }
};

// The institute, written once for the whole file.
class Source {
 public:
  static testsupport::SourceDbBuilder& get() {
    static testsupport::SourceDbBuilder* b = [] {
      auto* builder = new testsupport::SourceDbBuilder;
      fillInstitute(*builder);
      builder->write("");
      return builder;
    }();
    return *b;
  }
  static QString folder() { return QString::fromStdString(get().folder().string()); }
};

QStringList reportArgs(const QString& salida, const QString& tipo, const QStringList& campus = {"--todos"}) {
  return QStringList{"--origen", Source::folder(), "--desde", "01/09/2015", "--hasta", "31/12/2015",
                     "--salida", salida,           "--tipo",  tipo} +
         campus;
}

Exit runTool(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
  QProcess p;
  if (fileSizeLimit != RLIM_INFINITY) {
    p.setChildProcessModifier([fileSizeLimit] {
      rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
  }
  p.start(toolPath(), args);
  EXPECT_TRUE(p.waitForFinished(300000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  const std::time_t old = std::time(nullptr) - 3 * 86400;
  const utimbuf times{old, old};
  ::utime(QFile::encodeName(path).constData(), &times);
}

// The files one report (a campus or the institute) gives in `tipo`.
QStringList filesOf(const QString& name, const QString& tipo, const QStringList& grids = kGrids) {
  if (tipo == "xlsx") return {name + ".xlsx"};
  QStringList files;
  for (const QString& g : grids) {
    files << name + "-" + g + "." + tipo;
    if (tipo == "xml") files << name + "-" + g + ".xsl";
  }
  return files;
}

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

// Under a file-size limit no file can be completed: every campus fails with
// the reason, none is killed by SIGXFSZ, and nothing is left in the folder.
TEST(ReportWholeOrNone, AFileSizeLimitFailsEachCampusWithItsReasonAndLeavesNothing) {
  for (const QString& tipo : kTypes) {
    SCOPED_TRACE(tipo.toStdString());
    QTemporaryDir out;
    writeBytes(out.filePath("previo.txt"), "del usuario");
    const FolderSnapshot before = snapshotOf(out.path());
    const Exit e = runTool(reportArgs(out.path(), tipo), 6 * 1024);
    EXPECT_EQ(e.status, 1) << e.err.toStdString();
    EXPECT_TRUE(e.lastLine().contains("0 de 3 planteles escritos")) << e.err.toStdString();
    EXPECT_TRUE(e.lastLine().contains(": Archivo demasiado grande)")) << e.err.toStdString();
    EXPECT_EQ(snapshotOf(out.path()), before);
  }
}

// PL02's third file cannot be written (a folder stands where it goes), and
// so the institute's third: their earlier files stay untouched, the other
// campuses are written whole.
TEST(ReportWholeOrNone, ACampusThatFailsAfterItsFirstFileKeepsItsEarlierFiles) {
  for (const QString& tipo : QStringList{"html", "xml", "xls", "txt"}) {
    SCOPED_TRACE(tipo.toStdString());
    QTemporaryDir out;
    writeBytes(out.filePath("PL02-Alumnos." + tipo), "de una corrida anterior");
    writeBytes(out.filePath("Instituto-Autorizaciones." + tipo), "de una corrida anterior");
    ASSERT_TRUE(QDir().mkdir(out.filePath("PL02-Servicios." + tipo)));
    ASSERT_TRUE(QDir().mkdir(out.filePath("Instituto-Edad y Escolaridad." + tipo)));
    const FolderSnapshot before = snapshotOf(out.path());

    const Exit e = runTool(reportArgs(out.path(), tipo));
    EXPECT_EQ(e.status, 1) << e.err.toStdString();
    EXPECT_TRUE(e.lastLine().contains("2 de 3 planteles escritos")) << e.err.toStdString();
    EXPECT_TRUE(e.lastLine().contains(QStringLiteral("PL02 (No se puede crear el archivo %1: Es un directorio)")
                                          .arg(out.filePath("PL02-Servicios." + tipo))))
        << e.err.toStdString();
    EXPECT_TRUE(e.lastLine().contains(QStringLiteral("Instituto (No se puede crear el archivo %1: Es un directorio)")
                                          .arg(out.filePath("Instituto-Edad y Escolaridad." + tipo))))
        << e.err.toStdString();

    const FolderSnapshot after = snapshotOf(out.path());
    EXPECT_EQ(changedNames(before, after), QStringList());
    EXPECT_EQ(sorted(addedNames(before, after)), sorted(filesOf("PL01", tipo) + filesOf("PL03", tipo)));
  }
}

TEST(ReportWholeOrNone, NothingIsMadeInTheOutputFolderWhenNothingIsWritten) {
  QTemporaryDir out;
  const QString salida = out.filePath("nueva/carpeta");
  QStringList args = reportArgs(salida, "xlsx");
  args[1] = out.filePath("no-existe");
  const Exit e = runTool(args);
  EXPECT_EQ(e.status, 1) << e.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out.filePath("nueva"))) << e.err.toStdString();

  // A campus that cannot be read makes no folder either.
  const Exit campus = runTool(reportArgs(salida, "xls", {"--plantel", "PL09"}));
  EXPECT_EQ(campus.status, 1) << campus.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out.filePath("nueva")));
}

TEST(ReportWholeOrNone, EmptyListsAndUnknownValuesAreRefusedWithTheUsageText) {
  const QList<QStringList> cases = {
      {"--estados", ""},          {"--estados", " , "},         {"--alumnos", ""},
      {"--criterios", ""},        {"--estados", "ACTIVO,OTRO"}, {"--alumnos", "BAJA,"},  // "BAJA," is fine: see below
      {"--criterios", "todos"},   {"--default", ""},            {"--edad", "hoy"},
  };
  for (const QStringList& extra : cases) {
    QTemporaryDir out;
    const Exit e = runTool(reportArgs(out.filePath("o"), "xlsx", {"--plantel", "PL01"}) + extra);
    if (extra == QStringList{"--alumnos", "BAJA,"}) {
      EXPECT_EQ(e.status, 0) << e.err.toStdString();
      continue;
    }
    EXPECT_EQ(e.status, 2) << extra.join(' ').toStdString() << e.err.toStdString();
    EXPECT_TRUE(e.err.contains("Uso: tabulex-report")) << e.err.toStdString();
    EXPECT_TRUE(e.err.contains(extra[0])) << e.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.filePath("o")));
  }
}

TEST(ReportWholeOrNone, AFullRunLeavesTheSourceFolderAsItWas) {
  const FolderSnapshot before = snapshotOf(Source::folder());
  ASSERT_GT(before.size(), 10);
  for (const QString& tipo : kTypes) {
    QTemporaryDir out;
    const Exit e = runTool(reportArgs(out.path(), tipo));
    EXPECT_EQ(e.status, 0) << e.err.toStdString();
    EXPECT_EQ(snapshotOf(Source::folder()), before) << tipo.toStdString();
  }
}

namespace {

bool hasTemporary(const QString& folder) {
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (AtomicFile::isTemporaryName(name)) return true;
  return false;
}

struct Interrupted {
  bool caught = false;  // the signal was sent while a temporary file existed
  int status = -1;
  QString err;
  QStringList temporaries;  // the temporary files there when the signal was sent
};

// The report a temporary file belongs to: its target's name up to the
// first "-" or ".", as in ".tabulex-0123abcd.PL02-Servicios.xls.tmp".
QString reportOfTemporary(const QString& name) {
  static const QRegularExpression target("^\\.tabulex-[0-9a-f]{8}\\.([^-.]+)");
  return target.match(name).captured(1);
}

// Runs tabulex-report in small steps (SIGSTOP and SIGCONT), looking at the
// output folder while it is stopped; the first time a file is being written
// there, sends `signal`, which the program meets as soon as it goes on.
Interrupted interruptWhileWriting(const QStringList& args, const QString& folder, int signal) {
  int err[2];
  if (::pipe(err) != 0) return {};
  std::vector<QByteArray> argv8{QFile::encodeName(toolPath())};
  for (const QString& a : args) argv8.push_back(a.toUtf8());
  std::vector<char*> argv;
  for (QByteArray& a : argv8) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  Interrupted result;
  QByteArray text;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  });
  int status = 0;
  for (;;) {
    ::usleep(150);
    ::kill(pid, SIGSTOP);
    if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) break;  // it ended
    if (hasTemporary(folder)) {
      result.caught = true;
      for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (AtomicFile::isTemporaryName(name)) result.temporaries << name;
      ::kill(pid, signal);
      ::kill(pid, SIGCONT);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::kill(pid, SIGCONT);
  }
  reader.join();
  ::close(err[0]);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  result.err = QString::fromUtf8(text);
  return result;
}

}  // namespace

// Every file left is whole (as an uninterrupted run writes it) and a
// campus's files are all there or none; no temporary file stays. Campuses
// are written two at once: the closing line names every campus that was
// being written (both, when both were), and counts those whose files are
// there.
TEST(ReportWholeOrNone, SigintOrSigtermMidWriteRemovesTheFilesUnderWayAndSaysInterrumpido) {
  int tries = 0, caught = 0;
  for (const QString& tipo : kTypes) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
      SCOPED_TRACE(tipo.toStdString() + " signal " + std::to_string(signal));
      QTemporaryDir reference, out;
      ASSERT_EQ(runTool(reportArgs(reference.path(), tipo)).status, 0);
      writeBytes(out.filePath("previo.txt"), "del usuario");
      const FolderSnapshot before = snapshotOf(out.path());
      Interrupted run;
      // A step may pass a whole write on a busy machine: try again.
      for (int attempt = 0; attempt < 20 && !run.caught; ++attempt, ++tries) {
        for (const QString& name : addedNames(before, snapshotOf(out.path()))) QFile::remove(out.filePath(name));
        run = interruptWhileWriting(reportArgs(out.path(), tipo), out.path(), signal);
      }
      ASSERT_TRUE(run.caught) << run.err.toStdString();
      ++caught;
      EXPECT_EQ(run.status, status) << run.err.toStdString();
      const QString last = run.err.trimmed().section('\n', -1);
      static const QRegularExpression summary(
          "^tabulex-report: ([0-3]) de 3 planteles escritos en \\d+\\.\\d s; interrumpido"
          "(?: en (PL0[1-3]|Instituto)(?: y (PL0[1-3]))?, cuyos archivos no se escribieron)?$");
      const QRegularExpressionMatch said = summary.match(last);
      EXPECT_TRUE(said.hasMatch()) << run.err.toStdString();
      const QStringList named = {said.captured(2), said.captured(3)};

      const FolderSnapshot after = snapshotOf(out.path());
      EXPECT_EQ(changedNames(before, after).size(), 0) << changedNames(before, after).join(", ").toStdString();
      const QStringList added = addedNames(before, after);
      const FolderSnapshot whole = snapshotOf(reference.path());
      for (const QString& name : added) {
        EXPECT_FALSE(AtomicFile::isTemporaryName(name)) << name.toStdString();
        EXPECT_TRUE(whole.contains(name)) << name.toStdString();
        if (tipo != "xlsx") {  // the package carries the time it was made
          EXPECT_EQ(after.value(name).sha1, whole.value(name).sha1) << name.toStdString();
        }
      }
      int campusesThere = 0;
      for (const QString& report : QStringList{"PL01", "PL02", "PL03", "Instituto"}) {
        const QStringList files = filesOf(report, tipo, report == QLatin1String("Instituto") ? kInstituteGrids : kGrids);
        int present = 0;
        for (const QString& f : files) present += added.contains(f);
        EXPECT_TRUE(present == 0 || present == files.size()) << report.toStdString() << ": " << added.join(", ").toStdString();
        if (report != QLatin1String("Instituto")) campusesThere += present > 0;
        // A report named as not written has no files; a campus caught
        // being written is named, unless it was putting its files in place
        // (the signal then waits for the last one).
        if (named.contains(report)) EXPECT_EQ(present, 0) << report.toStdString() << "\n" << run.err.toStdString();
        bool caughtWriting = false;
        for (const QString& t : run.temporaries) caughtWriting = caughtWriting || reportOfTemporary(t) == report;
        if (caughtWriting && report != QLatin1String("Instituto"))  // its workbook is open from the first campus on
          EXPECT_TRUE(named.contains(report) || present == files.size())
              << report.toStdString() << " " << run.temporaries.join(", ").toStdString() << "\n" << run.err.toStdString();
      }
      if (said.hasMatch()) EXPECT_EQ(said.captured(1).toInt(), campusesThere) << run.err.toStdString();
    }
  }
  RecordProperty("attempts", tries);
  EXPECT_EQ(caught, 10);
}
