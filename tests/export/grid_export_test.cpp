/*
 * Tests the grid export end to end. replaceExtension swaps the extension after the file name's
 * last dot, and planSheets splits data lines into sheets that each repeat the header.
 * exportGridToFile writes exactly the named file in the chosen format, plus an .xsl beside an .xml
 * file. Existing files are replaced, and every failure throws a FileCreationError that names the
 * absolute path and the reason and leaves no file behind. The fixture exports the course data over
 * all its rows into a temporary folder.
 */
#include <QFile>
#include <QFileInfo>
#include <memory>
#ifndef _WIN32  // file-size limits and user ids
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>

#include "ExportTestSupport.h"
#include "FileCreationError.h"
#include "GridExport.h"
#include "WorkbookCell.h"

namespace tabulex::testing {
namespace {

// An extension given with a leading dot is not doubled, and a dot inside a folder name is never
// taken as the file's extension.
TEST(ReplaceExtension, TakesThePartFromTheLastDotOfTheFileName) {
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"datos.txt", "xls", "datos.xls"},
      {"datos", "html", "datos.html"},
      {"a.b", "xlsx", "a.xlsx"},
      {"x.xml", "xml", "x.xml"},
      {"e.f.g", "txt", "e.f.txt"},
      {"todo.", "xls", "todo.xls"},
      {"todo.xls", ".txt", "todo.txt"},
      {"/tmp/carpeta.v2/datos", "txt", "/tmp/carpeta.v2/datos.txt"},  // a folder's dot is not the name's
      {"/tmp/carpeta.v2/d.x", "xml", "/tmp/carpeta.v2/d.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaceExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)), QString::fromUtf8(c.expected))
        << c.name << " + " << c.extension;
  }
}

TEST(PlanSheets, HeaderOnEverySheetAndFooterAfterTheLastRow) {
  struct Case {
    qint64 rows;
    std::vector<std::pair<qint64, qint64>> spans;
  };
  // Sheets of 4 rows: the header and 3 lines (rows, then the footer line).
  const Case cases[] = {
      {0, {{0, 1}}},
      {2, {{0, 3}}},
      {3, {{0, 3}, {3, 4}}},  // the footer does not fit beside three rows
      {7, {{0, 3}, {3, 6}, {6, 8}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<qint64, qint64>> got;
    for (const SheetSpan& s : planSheets(c.rows, 4)) got.emplace_back(s.firstLine, s.endLine);
    EXPECT_EQ(got, c.spans) << c.rows << " rows";
  }
}

class GridExportTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // data is declared before content, so it is built first. content keeps a pointer to it and must
  // not outlive it.
  std::unique_ptr<TableDataset> data{courseData()};
  GridContent content = allRowsOf(*data);

  QString path(const QString& name) const { return dir.filePath(name); }
  void exportAs(const QString& name, const QString& extension, const GridContent* grid) {
    // Only the name, the grid and the extension vary here. The other arguments stay at true, true,
    // false and empty.
    exportGridToFile(path(name), grid, true, true, false, {}, {}, {}, extension);
  }
};

TEST_F(GridExportTest, WritesTheFileWithTheTypesExtensionAndNothingElse) {
  struct Case {
    const char* name;
    const char* extension;
    QStringList files;
  };
  const Case cases[] = {
      {"datos.txt", "xls", {"datos.xls"}},  {"datos", "html", {"datos.html"}},   {"a.b", "xlsx", {"a.xlsx"}},
      {"x.xml", "xml", {"x.xml", "x.xsl"}}, {"lista.xls", "txt", {"lista.txt"}},
  };
  for (const Case& c : cases) {
    // A fresh folder per case means filesIn sees only that case's output.
    QTemporaryDir folder;
    exportGridToFile(folder.filePath(QString::fromUtf8(c.name)), &content, true, true, false, {}, {}, {},
                     QString::fromUtf8(c.extension));
    EXPECT_EQ(filesIn(folder.path()), c.files) << c.name << " as " << c.extension;
  }
}

// The temporary file's name stays short, so a name near the file system's
// limit is written like any other.
TEST_F(GridExportTest, ANameAtTheFileSystemsLimitIsWritten) {
  for (const char* type : {"html", "xml", "xls", "txt", "xlsx"}) {
    // 250 characters plus the dot and the type give names of 254 or 255 bytes.
    const QString name = QString(250, QLatin1Char('n')) + QLatin1Char('.') + QLatin1String(type);
    exportGridToFile(path(name), &content, true, true, true, {}, {}, {}, QLatin1String(type));
    EXPECT_TRUE(QFileInfo(path(name)).size() > 0) << type;
  }
}

// A null grid writes nothing and throws nothing.
TEST_F(GridExportTest, WithoutAGridNothingIsWritten) {
  exportAs(QStringLiteral("nada.xls"), QStringLiteral("xls"), nullptr);
  EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(GridExportTest, ReplacesAnExistingFile) {
  // The old file is 100000 bytes, far longer than the new one, so a write that did not empty it
  // would leave a tail. Checking that one file remains shows no temporary file stayed.
  QFile old(path(QStringLiteral("todo.txt")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(100000, 'x'));
  old.close();
  exportGridToFile(path(QStringLiteral("todo.txt")), &content, true, true, false, QStringLiteral(","), {}, {},
                   QStringLiteral("txt"));
  // The "," argument is the column separator seen in the output, and decodeUtf16File also requires
  // the UTF-16LE byte-order mark.
  EXPECT_TRUE(decodeUtf16File(path(QStringLiteral("todo.txt"))).startsWith(QStringLiteral("Nombre,Curso")));
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("todo.txt")});
}

TEST_F(GridExportTest, AFileThatCannotBeCreatedNamesTheFullPathAndTheReasonAndLeavesNothing) {
  struct Case {
    QString target;  // relative to the temporary folder
    const char* reason;
  };
  const Case cases[] = {
      {QStringLiteral("falta/datos.xls"), "No existe el archivo o el directorio"},
      {QStringLiteral("carpeta.txt"), "Es un directorio"},  // a folder where the file should go
      {QString(300, QLatin1Char('n')), "Nombre de archivo demasiado largo"},
  };
  const char* const types[] = {"html", "xml", "xls", "txt", "xlsx"};
  for (const Case& c : cases) {
    for (const char* type : types) {
      // The message names the path after the extension swap, so "falta/datos.xls" exported as html
      // is reported as ".../falta/datos.html".
      const QString target = replaceExtension(path(c.target), QString::fromLatin1(type));
      // Puts a folder at the exact name the export will try to write.
      if (c.reason == std::string("Es un directorio")) QDir().mkpath(target);
      try {
        exportGridToFile(path(c.target), &content, true, true, true, {}, {}, {}, QString::fromLatin1(type));
        ADD_FAILURE() << "no error for " << target.toStdString();
      } catch (const std::exception& e) {
        // Catching every exception and checking its type turns a wrong exception type into a test
        // failure instead of an escape.
        EXPECT_NE(dynamic_cast<const FileCreationError*>(&e), nullptr);
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("No se puede crear el archivo %1: %2").arg(target, QString::fromUtf8(c.reason)));
      }
      // filesIn lists files only, so the folder made for the second case does not count.
      EXPECT_EQ(filesIn(dir.path()), QStringList()) << type;
      QDir().rmdir(target);
    }
  }
}

#ifndef _WIN32  // resource limits and permission bits are POSIX
// A write the system refuses halfway (a full disk, a file-size limit) is
// reported with the path and the reason, and no partial file stays behind.
// A file-size limit makes every write past 64 KB fail, as a full disk would.
TEST_F(GridExportTest, AWriteRefusedHalfwayLeavesNothingAndNamesTheReason) {
  std::vector<QVariantList> rows;
  // Twenty thousand rows of repeated hex text are enough to pass 64 KB in every format.
  for (quint64 i = 0; i < 20000; ++i) rows.push_back({QString::number(i * 2654435761u, 16).repeated(4), qint64(i)});
  TableDataset big({{"Clave", FieldType::Text, 0}, {"N", FieldType::Integer, 0}}, rows);
  const GridContent grid = allRowsOf(big);

  // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
  // process. Both the limit and the old handler are restored on destruction.
  struct FileSizeLimit {
    rlimit saved{};
    void (*handler)(int);
    explicit FileSizeLimit(rlim_t bytes) : handler(std::signal(SIGXFSZ, SIG_IGN)) {
      getrlimit(RLIMIT_FSIZE, &saved);
      rlimit limit = saved;
      limit.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, handler);
    }
  };
  for (const char* type : {"html", "xml", "xls", "txt", "xlsx"}) {
    const QString target = path(QStringLiteral("grande.") + QLatin1String(type));
    try {
      // Declared inside the try, so the limit is lifted before the catch handler and the checks
      // run.
      const FileSizeLimit limit(64 * 1024);
      exportGridToFile(target, &grid, true, true, true, {}, {}, {}, QLatin1String(type));
      ADD_FAILURE() << "no error for " << type;
    } catch (const FileCreationError& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No se puede crear el archivo %1: Archivo demasiado grande").arg(target));
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList()) << type;
  }
}

TEST_F(GridExportTest, AFolderWithoutWriteAccessGivesPermissionDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  const QString locked = path(QStringLiteral("cerrada"));
  ASSERT_TRUE(QDir().mkdir(locked));
  // Owner read and execute only, so the folder can be listed but nothing can be created in it.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  try {
    exportGridToFile(locked + QStringLiteral("/y.xls"), &content, true, true, true, {}, {}, {}, QStringLiteral("xls"));
    ADD_FAILURE() << "no error";
  } catch (const FileCreationError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No se puede crear el archivo %1/y.xls: Permiso denegado").arg(locked));
  }
  // Write access is given back so that the folder can be listed and the temporary folder can be
  // removed.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(filesIn(locked).isEmpty());
}

#endif

TEST_F(GridExportTest, ARelativeNameIsReportedWithItsFullPath) {
  const QString before = QDir::currentPath();
  // A relative name resolves against the current folder, which is restored at the end.
  QDir::setCurrent(dir.path());
  try {
    exportGridToFile(QStringLiteral("falta/x"), &content, true, true, false, {}, {}, {}, QStringLiteral("txt"));
    ADD_FAILURE() << "no error";
  } catch (const FileCreationError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir(dir.path()).filePath(QStringLiteral("falta/x.txt"))))
        << e.what();
  }
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace tabulex::testing
