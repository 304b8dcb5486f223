// Files appear whole or not at all: batches of files, an interrupted write,
// the temporary files a crash leaves, and the stylesheet beside an XML file.
#ifndef _WIN32  // the interrupted writes run in a forked child
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "AtomicFile.h"
#include "ExportTestSupport.h"
#include "FileBatch.h"
#include "FileCreationError.h"
#include "FolderSnapshot.h"
#include "GridExport.h"
#include "InterruptCleanup.h"
#include "InterruptsHeld.h"
#include "StaleTemporaries.h"
#include "XmlStylesheet.h"

namespace tabulex::testing {
namespace {

const char* const kTypes[] = {"html", "xml", "xls", "txt", "xlsx"};

void writeBytes(const QString& path, const QByteArray& bytes, std::time_t mtime = 0) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
  f.close();
  if (mtime) {
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(mtime), QFileDevice::FileModificationTime));
  }
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WholeOrNone : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TableDataset> data{courseData()};
  GridContent content = allRowsOf(*data);

  QString path(const QString& name) const { return dir.filePath(name); }
  void save(const QString& name, const char* type) {
    exportGridToFile(path(name), &content, true, true, true, {}, {}, {}, QLatin1String(type));
  }
  // An earlier run's files, a day old, and a file of the user's.
  void earlierFiles(const char* type) {
    writeBytes(path(QStringLiteral("a.") + QLatin1String(type)), "viejo a", std::time(nullptr) - 86400);
    writeBytes(path(QStringLiteral("c.") + QLatin1String(type)), "viejo c", std::time(nullptr) - 86400);
    writeBytes(path(QStringLiteral("notas.txt")), "del usuario");
  }
};

TEST_F(WholeOrNone, ABatchPutsEveryFileInPlaceOnlyOnCommit) {
  for (const char* type : kTypes) {
    SCOPED_TRACE(type);
    QTemporaryDir folder;
    {
      FileBatch batch;
      for (const char* name : {"a", "b", "c"})
        exportGridToFile(folder.filePath(QLatin1String(name)), &content, true, true, true, {}, {}, {}, QLatin1String(type));
      // Complete, still under temporary names.
      for (const QString& f : filesIn(folder.path())) EXPECT_TRUE(AtomicFile::isTemporaryName(f)) << f.toStdString();
      batch.commit();
    }
    QStringList expected;
    for (const char* name : {"a", "b", "c"}) {
      expected << QLatin1String(name) + QLatin1Char('.') + QLatin1String(type);
      if (QLatin1String(type) == QLatin1String("xml")) expected << QLatin1String(name) + QStringLiteral(".xsl");
    }
    expected.sort();
    EXPECT_EQ(filesIn(folder.path()), expected);
  }
}

// An inner batch (an XML file and its stylesheet inside a campus) hands its
// files to the outer one; a file made after a commit belongs to no batch.
TEST_F(WholeOrNone, NestedBatchesWaitForTheOuterCommitAndACommittedBatchTakesNoMoreFiles) {
  std::unique_ptr<AtomicFile> later;
  {
    FileBatch outer;
    {
      FileBatch inner;
      save(QStringLiteral("a"), "xml");
      inner.commit();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.xml"))));
    outer.commit();
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("a.xml"), QStringLiteral("a.xsl")}));
    later = std::make_unique<AtomicFile>(path(QStringLiteral("despues.txt")));
  }
  later->write("x", 1);
  later->commit();
  EXPECT_EQ(readBytes(path(QStringLiteral("despues.txt"))), QByteArray("x"));
}

// The third file of a batch fails (a folder stands where it goes): the two
// before it are dropped, and the earlier files of those names stay as they
// were, to the byte and the modification time.
TEST_F(WholeOrNone, ABatchThatFailsHalfwayLeavesTheEarlierFilesUntouched) {
  for (const char* type : kTypes) {
    SCOPED_TRACE(type);
    earlierFiles(type);
    const QString blocked = path(QStringLiteral("c.") + QLatin1String(type));
    QFile::remove(blocked);
    ASSERT_TRUE(QDir().mkdir(blocked));
    const FolderSnapshot before = snapshotOf(dir.path());
    try {
      FileBatch batch;
      for (const char* name : {"a", "b", "c"}) save(QLatin1String(name), type);
      batch.commit();
      ADD_FAILURE() << "no error";
    } catch (const FileCreationError& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No se puede crear el archivo %1: Es un directorio").arg(blocked));
    }
    EXPECT_EQ(snapshotOf(dir.path()), before);
    QDir().rmdir(blocked);
  }
}

// A file cannot be put in place at the very end (a folder appeared where it
// goes): the files already moved get their earlier versions back.
TEST_F(WholeOrNone, ABatchThatCannotPutAFileInPlaceGivesTheEarlierFilesBack) {
  earlierFiles("txt");
  const QString late = path(QStringLiteral("c.txt"));
  QFile::remove(late);
  const FolderSnapshot before = snapshotOf(dir.path());
  try {
    FileBatch batch;
    for (const char* name : {"a", "b", "c"}) save(QLatin1String(name), "txt");
    ASSERT_TRUE(QDir().mkdir(late));
    batch.commit();
    ADD_FAILURE() << "no error";
  } catch (const FileCreationError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No se puede crear el archivo %1: Es un directorio").arg(late));
  }
  // Everything as it was; "b.txt" did not exist and does not now.
  ASSERT_TRUE(QDir().rmdir(late));
  EXPECT_EQ(snapshotOf(dir.path()), before);
  EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), QByteArray("viejo a"));
}

TEST_F(WholeOrNone, OnlyOurOwnTemporaryFilesOlderThanADayAreRemoved) {
  const std::time_t old = std::time(nullptr) - 25 * 3600;
  struct Case {
    const char* name;
    std::time_t mtime;
    bool removed;
  };
  const Case cases[] = {
      {".tabulex-0123abcd.todo.xlsx.tmp", old, true},
      {".tabulex-0123abcd.todo.xlsx.tmp.extra", old, false},  // not ours
      {".tabulex-0123abcd.todo.xls.tmp", 0, false},            // a save under way
      {".tabulex-0123ABCD.todo.xls.tmp", old, false},          // not a name we make
      {".todo.xlsx.1a2b3c4d.tmp", old, false},                 // someone else's
      {"tabulex-0123abcd.todo.tmp", old, false},
      {".gsf-save-ABC123", old, false},
      {"todo.xlsx", old, false},
  };
  for (const Case& c : cases) writeBytes(path(QLatin1String(c.name)), "x", c.mtime);
  const QString folderLike = path(QStringLiteral(".tabulex-0000abcd.carpeta.tmp"));
  ASSERT_TRUE(QDir().mkdir(folderLike));
  QFile::link(path(QStringLiteral("todo.xlsx")), path(QStringLiteral(".tabulex-1111abcd.enlace.tmp")));
  const auto age = std::chrono::seconds(std::time(nullptr) - old);
  std::filesystem::last_write_time(std::filesystem::path(folderLike.toStdU16String()),
                                   std::filesystem::file_time_type::clock::now() - age);

  EXPECT_EQ(removeStaleTemporaries(dir.path()), 1);
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(path(QLatin1String(c.name))), !c.removed) << c.name;
  EXPECT_TRUE(QFileInfo(folderLike).isDir());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral(".tabulex-1111abcd.enlace.tmp"))).isSymLink());
}

TEST_F(WholeOrNone, AStylesheetOfSomeoneElsesStopsTheXmlSaveBeforeAnythingIsWritten) {
  const QString xsl = path(QStringLiteral("datos.xsl"));
  const QByteArray foreign[] = {
      "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\"/>",
      xmlStylesheetText() + " ",  // ours, changed by hand
      QByteArray(),
  };
  for (const QByteArray& text : foreign) {
    writeBytes(xsl, text);
    writeBytes(path(QStringLiteral("datos.xml")), "anterior");
    const FolderSnapshot before = snapshotOf(dir.path());
    try {
      save(QStringLiteral("datos.xml"), "xml");
      ADD_FAILURE() << "no error";
    } catch (const FileCreationError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("No se puede crear el archivo %1: ").arg(xsl)))
          << e.what();
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("no escribió Tabulex"))) << e.what();
    }
    EXPECT_EQ(snapshotOf(dir.path()), before);
  }

  // Ours, as written now or by an earlier version without the mark: replaced.
  QByteArray unmarked = xmlStylesheetText();
  unmarked.replace("<!-- Tabulex: hoja de estilo de las tablas guardadas como XML -->\r\n", "");
  ASSERT_NE(unmarked, xmlStylesheetText());
  for (const QByteArray& ours : {xmlStylesheetText(), unmarked}) {
    writeBytes(xsl, ours);
    save(QStringLiteral("datos.xml"), "xml");
    EXPECT_EQ(readBytes(xsl), xmlStylesheetText());
    EXPECT_TRUE(decodeUtf16File(path(QStringLiteral("datos.xml"))).contains(QStringLiteral("<CACHE>")));
  }
}

#ifndef _WIN32  // fork, pipes and signals; tabulex-report.exe meets Ctrl+C under Wine instead
// A dataset that stops the writer halfway: reading row `stopRow` tells the
// parent through `ready` and waits for the signal that ends the process.
class StoppingDataset : public TableDataset {
 public:
  StoppingDataset(std::vector<FieldDef> fields, std::vector<QVariantList> rows, int stopRow, int ready)
      : TableDataset(std::move(fields), std::move(rows)), stopRow_(stopRow), ready_(ready) {}
  QVariant value(int row, int field) const override {
    if (row == stopRow_) {
      const ssize_t n = ::write(ready_, "x", 1);
      (void)n;
      for (;;) ::pause();
    }
    return TableDataset::value(row, field);
  }

 private:
  int stopRow_;
  int ready_;
};

struct ChildEnd {
  int status = -1;
  QString err;
};

// Forks a child that installs the command-line programs' interruption
// handling and writes, in one batch, a complete file and then `type`'s file
// of a grid that stops halfway; the parent sends `signal` once the child is
// stopped in the middle of that write.
ChildEnd interruptMidWrite(const QString& folder, const char* type, int signal) {
  int ready[2], err[2];
  if (::pipe(ready) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], STDERR_FILENO);
    InterruptCleanup::install();
    InterruptCleanup::setSummary("prueba: ", " s; interrumpido");
    std::vector<QVariantList> rows;
    for (int i = 0; i < 3000; ++i) rows.push_back({QStringLiteral("fila %1").arg(i), qint64(i)});
    StoppingDataset stopping({{"Nombre", FieldType::Text, 0}, {"N", FieldType::Integer, 0}}, rows, 2500, ready[1]);
    const GridContent grid = allRowsOf(stopping);
    TableDataset small({{"Nombre", FieldType::Text, 0}}, {{QStringLiteral("uno")}});
    const GridContent first = allRowsOf(small);
    try {
      FileBatch batch;
      exportGridToFile(folder + QStringLiteral("/a"), &first, true, true, true, {}, {}, {}, QLatin1String(type));
      exportGridToFile(folder + QStringLiteral("/b"), &grid, true, true, true, {}, {}, {}, QLatin1String(type));
      batch.commit();
    } catch (...) {
    }
    ::_exit(3);  // only reached when the grid did not stop
  }
  ::close(ready[1]);
  ::close(err[1]);
  char c;
  const bool stopped = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  if (stopped) ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  QByteArray text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(err[0]);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), QString::fromUtf8(text)};
}

TEST_F(WholeOrNone, AnInterruptedWriteRemovesItsTemporaryFilesAndEndsWith128PlusTheSignal) {
  for (const char* type : kTypes) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
      SCOPED_TRACE(std::string(type) + " signal " + std::to_string(signal));
      earlierFiles(type);
      const FolderSnapshot before = snapshotOf(dir.path());
      const ChildEnd end = interruptMidWrite(dir.path(), type, signal);
      EXPECT_EQ(end.status, status);
      EXPECT_TRUE(end.err.startsWith(QStringLiteral("prueba: ")) && end.err.endsWith(QStringLiteral(" s; interrumpido\n")))
          << end.err.toStdString();
      EXPECT_EQ(snapshotOf(dir.path()), before);
    }
  }
}

// A signal taken by one thread while another holds interruptions back (it
// is putting files in place) waits for the hold to end: the cleanup and the
// exit come after, with the summary set last.
TEST_F(WholeOrNone, AnInterruptionWaitsForAHoldOnAnotherThread) {
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    int toChild[2], fromChild[2], err[2];
    ASSERT_TRUE(::pipe(toChild) == 0 && ::pipe(fromChild) == 0 && ::pipe(err) == 0);
    const QString moved = path(QStringLiteral("puesto.txt"));
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(err[1], STDERR_FILENO);
      InterruptCleanup::install();
      InterruptCleanup::setSummary("antes: ", " s; interrumpido");
      // Blocked here, and so in the mover: the main thread takes the signal
      // in sigsuspend, whenever it comes.
      sigset_t set, none;
      sigemptyset(&set);
      sigemptyset(&none);
      sigaddset(&set, SIGINT);
      sigaddset(&set, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &set, nullptr);
      std::thread mover([&] {
        const InterruptsHeld held;
        (void)!::write(fromChild[1], "h", 1);
        char go;
        (void)!::read(toChild[0], &go, 1);
        QFile file(moved);
        file.open(QIODevice::WriteOnly);
        file.write("entero");
        file.close();
        InterruptCleanup::setSummary("después: ", " s; interrumpido");
      });
      ::sigsuspend(&none);  // the handler runs here and returns: the hold is alive
      (void)!::write(fromChild[1], "s", 1);
      mover.join();
      ::_exit(3);  // only reached when the hold's end did not act on the signal
    }
    ::close(fromChild[1]);
    ::close(err[1]);
    char c = 0;
    ASSERT_EQ(::read(fromChild[0], &c, 1), 1);
    ASSERT_EQ(c, 'h');
    ::kill(pid, signal);
    // The process lives on after the signal, until the hold ends.
    const bool survived = ::read(fromChild[0], &c, 1) == 1 && c == 's';
    (void)!::write(toChild[1], "g", 1);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    QByteArray text;
    char buffer[256];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    for (int fd : {toChild[0], toChild[1], fromChild[0], err[0]}) ::close(fd);
    EXPECT_TRUE(survived);
    EXPECT_EQ(WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, status);
    EXPECT_EQ(readBytes(moved), "entero");
    EXPECT_TRUE(text.startsWith("después: ") && text.endsWith(" s; interrumpido\n")) << text.toStdString();
    QFile::remove(moved);
  }
}

#endif

}  // namespace
}  // namespace tabulex::testing
