/*
 * Tests how Catalog resolves a table reference to a file under a folder, ignoring case, extension
 * and separator, and how its errors quote the reference as the user wrote it. Catalog keeps a read
 * table while its file is unchanged, still checks the password, and hands concurrent opens one
 * shared table. Before each test the fixture writes three one-column tables whose names mix case,
 * one of them in a subfolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Catalog.h"
#include "EngineError.h"
#include "ParadoxWriter.h"
#include "TempDir.h"
#include "Utf8Path.h"

using namespace tabulex;
using engine::Catalog;
using engine::EngineError;

namespace fs = std::filesystem;

namespace {

// Writes a one-column integer table holding ids. A non-empty password enciphers it.
void writeIds(const std::string& path, std::initializer_list<int> ids, const std::string& password = {}) {
  pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}}, password);
  for (int id : ids) w.append({std::int64_t(id)});
}

// Returns the EngineError's message, or a marker text when nothing throws, so that a comparison
// failure shows which of the two happened. Other exception types propagate.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineError& e) {
    return e.what();
  }
  return "(no error)";
}

// Files as a Windows user leaves them: names in any case.
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.file("PL07"));
    writeIds(dir.file("Planteles.DB"), {1});
    writeIds(dir.file("PL07/alumnoscursos.db"), {2});
    writeIds(dir.file("KBLM.db"), {3});
  }
  TempDir dir;
};

}  // namespace

TEST_F(CatalogTest, ResolvesReferencesWithoutRegardToCaseExtensionOrSeparator) {
  struct Case {
    const char* reference;
    const char* file;
  };
  const Case cases[] = {
      {"Planteles", "Planteles.DB"},          {"planteles", "Planteles.DB"},
      {"PLANTELES.db", "Planteles.DB"},       {"Planteles.DB", "Planteles.DB"},
      {"PL07\\AlumnosCursos", "PL07/alumnoscursos.db"}, {"pl07/ALUMNOSCURSOS.DB", "PL07/alumnoscursos.db"},
      {"kblm", "KBLM.db"},
  };
  // Paths are compared as fs::path objects, so the result and the expected file name the same
  // file.
  for (const Case& c : cases)
    EXPECT_EQ(fs::path(Catalog::resolve(dir.path(), c.reference)), fs::path(dir.file(c.file))) << c.reference;
}

// A campus folder and a table whose names are not ASCII ("Tecámac" on a
// Windows share): found without regard to the case of their ASCII letters,
// read, and named as they are.
TEST_F(CatalogTest, FolderAndTableNamesBeyondAscii) {
  const std::string campus = dir.path() + "/Tec\xC3\xA1mac";
  fs::create_directories(engine::utf8Path(campus));
  writeIds(campus + "/Inscripci\xC3\xB3n.DB", {4, 5});
  // Only the ASCII letters change case in the reference, and the accented letters keep their
  // bytes. A backslash separator and no extension must still find the file.
  EXPECT_EQ(engine::utf8Path(Catalog::resolve(dir.path(), "TEC\xC3\xA1MAC\\inscripci\xC3\xB3n")),
            engine::utf8Path(campus + "/Inscripci\xC3\xB3n.DB"));
  Catalog catalog;
  const auto table = catalog.open(campus, "INSCRIPCI\xC3\xB3N", {});
  // The table is named as its file is on disk, without the extension, not as the reference spelled
  // it.
  EXPECT_EQ(table->name, "Inscripci\xC3\xB3n");
  ASSERT_EQ(table->rowCount, 2u);
  EXPECT_EQ(table->columns[0].intAt(1), 5);
}

TEST_F(CatalogTest, MissingTableOrFolderNamesWhatTheUserWrote) {
  EXPECT_EQ(errorOf([&] { Catalog::resolve(dir.path(), "PL07\\Inscritos"); }),
            "No existe la tabla \"PL07\\Inscritos\" en " + dir.path());
  EXPECT_EQ(errorOf([&] { Catalog::resolve(dir.path(), "PL99\\AlumnosCursos"); }),
            "No existe la tabla \"PL99\\AlumnosCursos\" en " + dir.path());
  // A folder is not a table, and the reference cannot leave the folder.
  EXPECT_NE(errorOf([&] { Catalog::resolve(dir.path(), "PL07"); }).find("No existe la tabla"), std::string::npos);
  // A reference climbing out of the folder with .. is reported as a missing table, even though the
  // file exists one level up.
  EXPECT_NE(errorOf([&] { Catalog::resolve(dir.path() + "/PL07", "..\\Planteles"); }).find("No existe la tabla"),
            std::string::npos);
  const std::string missingFolder = dir.file("no-existe");
  // With a missing folder, the message must name that folder.
  EXPECT_NE(errorOf([&] { Catalog::resolve(missingFolder, "Planteles"); }).find(missingFolder), std::string::npos);
}

TEST_F(CatalogTest, ReusesATableWhileItsFileIsUnchanged) {
  Catalog catalog;
  const auto first = catalog.open(dir.path(), "Planteles", {});
  const auto again = catalog.open(dir.path(), "PLANTELES.DB", {});
  EXPECT_EQ(first.get(), again.get()) << "the second open reads nothing";
  EXPECT_EQ(catalog.cachedTables(), 1u);

  // Rewritten with other content (and a later time): read again.
  writeIds(dir.file("Planteles.DB"), {7, 8});
  // Moves the modification time 2 seconds on, so the rewrite shows in the time even when it lands
  // within the file system's timestamp resolution.
  fs::last_write_time(dir.file("Planteles.DB"), fs::last_write_time(dir.file("Planteles.DB")) + std::chrono::seconds(2));
  const auto changed = catalog.open(dir.path(), "Planteles", {});
  EXPECT_NE(changed.get(), first.get());
  ASSERT_EQ(changed->rowCount, 2u);
  EXPECT_EQ(changed->columns[0].intAt(1), 8);
  // The reread table replaces the old entry, so the cache still holds one table.
  EXPECT_EQ(catalog.cachedTables(), 1u);

  catalog.clear();
  EXPECT_EQ(catalog.cachedTables(), 0u);
}

TEST_F(CatalogTest, CachedEncryptedTableStillAsksForThePassword) {
  writeIds(dir.file("Secreta.db"), {1, 2, 3}, "llave");
  Catalog catalog;
  EXPECT_EQ(catalog.open(dir.path(), "Secreta", {"llave"})->rowCount, 3u);
  // A cached enciphered table still refuses an open without the password, so the cache does not
  // let a read skip the password check.
  EXPECT_NE(errorOf([&] { catalog.open(dir.path(), "Secreta", {}); }).find("contraseña"), std::string::npos);
}

TEST_F(CatalogTest, ConcurrentOpensAgreeOnTheTable) {
  Catalog catalog;
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<const engine::Table>> got(4);
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { got[i] = catalog.open(dir.path(), "pl07/alumnoscursos", {}); });
  for (auto& t : threads) t.join();
  for (const auto& t : got) EXPECT_EQ(t->columns[0].intAt(0), 2);
  // Every thread sees the table's content, and the concurrent opens leave a single cached entry.
  EXPECT_EQ(catalog.cachedTables(), 1u);
}
