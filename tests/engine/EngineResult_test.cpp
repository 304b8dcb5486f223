// What the case files cannot show: the shape of the result (plain columns
// point into the source tables, computed ones hold their values) and statements
// run again after a table changed on disk, with tables and join keys cached.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine.h"
#include "ParadoxWriter.h"
#include "TempFolder.h"
#include "sql/CellText.h"

using namespace tabulex;
namespace fs = std::filesystem;

namespace {

void writeKeys(const fs::path& path, const std::vector<std::pair<std::string, std::int64_t>>& rows) {
  pxwrite::ParadoxWriter w(path.string(), {{"Clave", 'A', 10}, {"Valor", 'I', 4}});
  for (const auto& [k, v] : rows) w.append({k, v});
  w.close();
}

std::vector<std::string> column(const engine::ResultSet& result, int c) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < result.rowCount; ++r) out.push_back(engine::sql::cellText(result.columns[c], r));
  return out;
}

const char* const kJoin =
    "Select Uno.Clave, Dos.Valor, Dos.Valor * 2 as Doble, \"K\" as k from Uno left join \"sub\\Dos\" on "
    "Dos.Clave = Uno.Clave order by Clave";

// Uno (b, a, c) and sub/Dos (a, b), the tables kJoin reads; the folder as the engine takes it.
std::string writeUnoAndDos(const enginetest::TempFolder& dir) {
  fs::create_directories(dir.path() / "sub");
  writeKeys(dir.path() / "Uno.DB", {{"b", 1}, {"a", 2}, {"c", 3}});
  writeKeys(dir.path() / "sub" / "Dos.DB", {{"a", 10}, {"b", 20}});
  return dir.path().string() + "/";
}

TEST(EngineResult, PlainColumnsReferenceTheSourceAndComputedOnesHoldValues) {
  enginetest::TempFolder dir;
  const std::string folder = writeUnoAndDos(dir);
  const engine::Engine engine;
  const auto result = engine.execute(folder, kJoin, {});
  ASSERT_EQ(result->columnCount(), 4u);
  EXPECT_NE(result->columns[0].source, nullptr);
  EXPECT_NE(result->columns[0].rowMap, nullptr);
  EXPECT_EQ(result->columns[0].computed, nullptr);
  EXPECT_NE(result->columns[1].source, nullptr);
  EXPECT_EQ(result->columns[2].source, nullptr);
  EXPECT_NE(result->columns[2].computed, nullptr);
  EXPECT_EQ(result->columns[3].size, 1);
  EXPECT_EQ(result->columnIndex("DOBLE"), 2);
  EXPECT_EQ(column(*result, 0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(column(*result, 1), (std::vector<std::string>{"10", "20", ""}));
  EXPECT_EQ(column(*result, 2), (std::vector<std::string>{"20", "40", ""}));
}

TEST(EngineResult, ARunAfterATableChangedSeesTheNewRows) {
  enginetest::TempFolder dir;
  fs::create_directories(dir.path() / "sub");
  const fs::path dos = dir.path() / "sub" / "Dos.DB";
  writeKeys(dir.path() / "Uno.DB", {{"b", 1}, {"a", 2}, {"c", 3}});
  writeKeys(dos, {{"a", 10}, {"b", 20}});
  const engine::Engine engine;
  const std::string folder = dir.path().string() + "/";
  const auto first = engine.execute(folder, kJoin, {});
  EXPECT_EQ(column(*engine.execute(folder, kJoin, {}), 1), (std::vector<std::string>{"10", "20", ""}));

  writeKeys(dos, {{"c", 30}, {"a", 11}, {"c", 31}, {"zz", 5}});
  fs::last_write_time(dos, fs::last_write_time(dos) + std::chrono::seconds(2));
  const auto second = engine.execute(folder, kJoin, {});
  EXPECT_EQ(column(*second, 0), (std::vector<std::string>{"a", "b", "c", "c"}));
  EXPECT_EQ(column(*second, 1), (std::vector<std::string>{"11", "", "30", "31"}));
  // The first result still reads the table it was made from.
  EXPECT_EQ(column(*first, 1), (std::vector<std::string>{"10", "20", ""}));
}

// Tables are read as far as a statement needs them: a later statement that
// reads more fields of a cached table gets them, and one that reads a table
// twice (under two names) reads each name's fields.
TEST(EngineResult, StatementsReadingMoreFieldsOfACachedTableSeeThemAll) {
  enginetest::TempFolder dir;
  const std::string folder = writeUnoAndDos(dir);
  const engine::Engine engine;
  const auto keys = engine.execute(folder, "Select Clave from Uno order by Clave", {});
  EXPECT_EQ(column(*keys, 0), (std::vector<std::string>{"a", "b", "c"}));
  const auto joined = engine.execute(folder, kJoin, {});
  EXPECT_EQ(column(*joined, 1), (std::vector<std::string>{"10", "20", ""}));
  const auto both = engine.execute(
      folder, "Select U.Valor, V.Clave from Uno U left join Uno V on V.Valor = U.Valor order by Valor", {});
  EXPECT_EQ(column(*both, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(column(*both, 1), (std::vector<std::string>{"b", "a", "c"}));
  const auto star = engine.execute(folder, "Select * from Uno", {});
  EXPECT_EQ(column(*star, 1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(column(*keys, 0), (std::vector<std::string>{"a", "b", "c"})) << "earlier results unchanged";
}

// A result holds the columns it shows, not their tables: once the engine
// forgets its cache, a table's other columns (here Dos.Clave, only a join
// key) are freed, while the result still reads its own; a statement after
// that reads the tables again.
TEST(EngineResult, AfterTheCacheIsDroppedAResultKeepsOnlyTheColumnsItShows) {
  enginetest::TempFolder dir;
  const std::string folder = writeUnoAndDos(dir);
  const engine::Engine engine;
  const auto result = engine.execute(folder, kJoin, {});
  std::weak_ptr<const engine::Table> dos;
  std::weak_ptr<const engine::Column> dosClave, dosValor;
  {
    const auto table = engine.catalog().describe(folder, "sub\\Dos", {});
    ASSERT_TRUE(table->columns.loaded(0) && table->columns.loaded(1));
    dos = table;
    dosClave = table->columns.shared(0);
    dosValor = table->columns.shared(1);
  }
  ASSERT_FALSE(dos.expired()) << "the catalog keeps what it read";

  engine.dropCachedTables();
  EXPECT_EQ(engine.catalog().cachedTables(), 0u);
  EXPECT_TRUE(dos.expired());
  EXPECT_TRUE(dosClave.expired()) << "a join key the result does not show";
  EXPECT_FALSE(dosValor.expired()) << "a column the result shows";
  EXPECT_EQ(column(*result, 0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(column(*result, 1), (std::vector<std::string>{"10", "20", ""}));
  EXPECT_EQ(column(*result, 2), (std::vector<std::string>{"20", "40", ""}));
  EXPECT_EQ(column(*engine.execute(folder, kJoin, {}), 1), (std::vector<std::string>{"10", "20", ""}));
}

}  // namespace
