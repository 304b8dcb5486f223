// A text field whose rows start in ascending order (a keyed table's key, or
// the field its rows are sorted on) is coded without lookups while the order
// holds. Whatever the order does later (repeats, a step back to an earlier
// text, an empty value), the column must read as ordinary interning reads
// it: each row's text, nulls for empty values, one code per distinct text,
// numbered in the order the texts first appear, on one thread or several.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"
#include "WorkerPool.h"

using namespace tabulex;

namespace {

// Wide records, so that the rows span several of the reader's batches.
constexpr int kRows = 24000;

std::string key(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "K%08d", n);
  return text;
}

struct Case {
  const char* name;
  std::function<std::string(int)> text;
};

const Case kCases[] = {
    {"distintos en orden", [](int i) { return key(i); }},
    {"repetidos en orden", [](int i) { return key(i / 3); }},
    // In a later batch, texts met long before come back: they keep their codes.
    {"vuelve atrás en una tanda posterior", [](int i) { return i < 15000 ? key(i) : key((i * 7) % 15000); }},
    {"vuelve atrás al principio", [](int i) { return i < 300 ? key(i) : key(kRows - i); }},
    {"un vacío corta el orden", [](int i) { return i % 5000 == 4321 ? std::string() : key(i); }},
    {"un texto menor sin repetir", [](int i) { return i == 9000 ? std::string("A") : key(i); }},
    {"igual al principio y luego sin orden", [](int i) { return i < 400 ? key(7) : key((i * 7919) % 6007); }},
};

void writeTable(const std::string& path, const Case& c) {
  pxwrite::ParadoxWriter w(path, {{"Clave", 'A', 12}, {"Numero", 'I', 4}, {"Relleno", 'A', 200}});
  for (int i = 0; i < kRows; ++i) w.append({c.text(i), std::int64_t(i), std::string("x")});
}

void expectInterned(const engine::Table& table, const Case& c) {
  ASSERT_EQ(table.rowCount, static_cast<std::size_t>(kRows));
  const engine::Column& column = table.columns[0];
  std::unordered_map<std::string, std::uint32_t> codes;  // by first appearance, the empty text too
  for (int i = 0; i < kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    const std::string want = c.text(i);
    const auto code = codes.emplace(want, static_cast<std::uint32_t>(codes.size())).first->second;
    ASSERT_EQ(column.isNull(r), want.empty()) << "row " << i;
    ASSERT_EQ(column.textAt(r), want) << "row " << i;
    ASSERT_EQ(column.codeAt(r), code) << "row " << i;
    ASSERT_EQ(table.columns[1].intAt(r), i);
  }
  EXPECT_EQ(column.dictionary().size(), codes.size());
}

}  // namespace

TEST(AscendingTexts, ReadAsOrdinaryInterningWhateverTheOrderDoesLater) {
  TempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("Orden.DB");
    writeTable(path, c);
    expectInterned(*engine::readParadoxTable(path, {}), c);
    for (unsigned helpers : {1u, 2u}) {
      SCOPED_TRACE(std::to_string(helpers + 1) + " threads");
      engine::WorkerPool pool(helpers);
      engine::ReadScope shared;
      shared.pool = &pool;
      expectInterned(*engine::readParadoxTable(path, {}, 0, shared), c);
    }
  }
}
