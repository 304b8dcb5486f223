// The catalog reads a table's columns as statements need them: the header
// alone first, then the fields asked for, keeping the columns read before
// (the very same ones) and their notes, in field order whatever the order
// the columns were read in.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Catalog.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "PatchedTable.h"
#include "TempDir.h"

using namespace tabulex;
using engine::Catalog;

namespace fs = std::filesystem;

namespace {

// Id, Nombre, Uno and Dos (BCD); one value of Uno and two of Dos unreadable;
// no code page declared. Each of these makes a note.
void writeNotedTable(const std::string& path, int firstId = 1) {
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Nombre", 'A', 12}, {"Uno", '#', 2}, {"Dos", '#', 2}});
    for (int i = 0; i < 3; ++i)
      w.append({std::int64_t(firstId + i), "n" + std::to_string(firstId + i), std::string("1.5"), std::string("2.5")});
  }
  PatchedTable t(path);
  t.setCodePage(0);
  // A nibble above 9 among a value's whole digits: the value reads as null.
  const auto spoil = [&](int row, std::size_t field) { t.at(t.record(row) + field + 1) = 0xC0; };
  spoil(0, 4 + 12);
  spoil(1, 4 + 12 + 17);
  spoil(2, 4 + 12 + 17);
  t.save();
}

std::vector<bool> fieldsOf(std::initializer_list<int> indexes) {
  std::vector<bool> out(4, false);
  for (int i : indexes) out[static_cast<std::size_t>(i)] = true;
  return out;
}

std::string cell(const engine::Column& c, std::size_t row) {
  if (c.isNull(row)) return "(nulo)";
  switch (c.type()) {
    case engine::DataType::Text: return std::string(c.textAt(row));
    case engine::DataType::Float: return std::to_string(c.floatAt(row));
    default: return std::to_string(c.intAt(row));
  }
}

}  // namespace

TEST(ColumnsOnDemand, ColumnsReadInAnyOrderEndAsOneWholeRead) {
  TempDir dir;
  const std::string path = dir.file("Notas.DB");
  writeNotedTable(path);
  const auto whole = engine::readParadoxTable(path, {});
  ASSERT_EQ(whole->notes.size(), 3u) << "code page, Uno, Dos";
  const std::vector<std::vector<std::vector<bool>>> orders = {
      {fieldsOf({3}), fieldsOf({0, 1})},
      {fieldsOf({0}), fieldsOf({2}), fieldsOf({3})},
      {fieldsOf({2, 3}), fieldsOf({0})},
      {fieldsOf({})},
  };
  for (std::size_t o = 0; o < orders.size(); ++o) {
    SCOPED_TRACE("order " + std::to_string(o));
    Catalog catalog;
    auto table = catalog.describe(dir.path(), "notas", {});
    ASSERT_EQ(table->fields.size(), 4u);
    EXPECT_EQ(table->rowCount, 3u);
    for (std::size_t f = 0; f < 4; ++f) EXPECT_FALSE(table->columns.loaded(f)) << "the header alone is read";
    ASSERT_EQ(table->notes.size(), 1u);
    EXPECT_EQ(table->notes[0], whole->notes[0]);
    std::vector<bool> read(4, false);
    std::vector<const engine::Column*> first(4, nullptr);
    for (const auto& fields : orders[o]) {
      table = catalog.load(table, {}, fields);
      for (std::size_t f = 0; f < 4; ++f) {
        read[f] = read[f] || fields[f];
        ASSERT_EQ(table->columns.loaded(f), read[f]) << "field " << f;
        if (!read[f]) continue;
        // A column read once is kept, not read again.
        if (first[f]) {
          EXPECT_EQ(&table->columns[f], first[f]) << "field " << f;
        }
        first[f] = &table->columns[f];
      }
      // The notes of the fields read so far, in field order.
      std::vector<std::string> expected{whole->notes[0]};
      if (read[2]) expected.push_back(whole->notes[1]);
      if (read[3]) expected.push_back(whole->notes[2]);
      EXPECT_EQ(table->notes, expected);
      EXPECT_EQ(catalog.describe(dir.path(), "Notas", {}), table) << "the catalog keeps what was read";
    }
    table = catalog.load(table, {}, fieldsOf({0, 1, 2, 3}));
    EXPECT_EQ(table->notes, whole->notes);
    for (std::size_t f = 0; f < 4; ++f)
      for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(cell(table->columns[f], r), cell(whole->columns[f], r)) << f << "," << r;
  }
}

TEST(ColumnsOnDemand, AFileChangedSinceItsFieldsWereChosenIsReadAgainWhole) {
  TempDir dir;
  const std::string path = dir.file("Notas.DB");
  writeNotedTable(path, 1);
  Catalog catalog;
  const auto before = catalog.load(catalog.describe(dir.path(), "Notas", {}), {}, fieldsOf({0}));
  ASSERT_EQ(before->columns[0].intAt(0), 1);
  writeNotedTable(path, 50);
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  // The new field comes from the new version, and so does the one cached.
  const auto after = catalog.load(before, {}, fieldsOf({0, 1}));
  EXPECT_EQ(after->columns[0].intAt(0), 50);
  EXPECT_EQ(after->columns[1].textAt(0), "n50");
  EXPECT_EQ(before->columns[0].intAt(0), 1) << "a table already handed out stays as it was";
}

TEST(ColumnsOnDemand, ReadsOfOneTableSideBySideAllSeeTheirFields) {
  TempDir dir;
  const std::string path = dir.file("Notas.DB");
  writeNotedTable(path);
  Catalog catalog;
  const auto shape = catalog.describe(dir.path(), "Notas", {});
  std::vector<std::shared_ptr<const engine::Table>> got(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] { got[static_cast<std::size_t>(i)] = catalog.load(shape, {}, fieldsOf({i})); });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) {
    const auto& table = *got[static_cast<std::size_t>(i)];
    ASSERT_TRUE(table.columns.loaded(static_cast<std::size_t>(i)));
    EXPECT_EQ(table.rowCount, 3u);
  }
  EXPECT_EQ(got[1]->columns[1].textAt(2), "n3");
  const auto all = catalog.load(shape, {}, fieldsOf({0, 1, 2, 3}));
  EXPECT_EQ(all->columns[0].intAt(2), 3);
}
