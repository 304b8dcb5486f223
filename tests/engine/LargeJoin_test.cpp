// Joins over tables large enough for the work to be shared among processors
// (one index of the key column two joins share, lookups, row copies and
// column reads in ranges): the rows must be those worked out here one by one,
// whether the statement reads the tables or finds them cached.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "ParadoxWriter.h"
#include "TempFolder.h"
#include "sql/CellText.h"

using namespace tabulex;
namespace fs = std::filesystem;

namespace {

// A letter and the number (appended: GCC 12 warns falsely on "R" + text).
std::string named(char letter, std::int64_t n) { return std::string(1, letter).append(std::to_string(n)); }
std::string key(std::int64_t n) { return named('R', n); }

TEST(LargeJoin, RowsOfTablesSharedOutAmongProcessorsAreTheRowsWorkedOutOneByOne) {
  enginetest::TempFolder dir;
  constexpr std::int64_t kRows = 150000;
  // Grande: every key once, in a scrambled order, with a number.
  {
    pxwrite::ParadoxWriter w((dir.path() / "Grande.DB").string(), {{"Clave", 'A', 10}, {"Num", 'I', 4}});
    for (std::int64_t i = 0; i < kRows; ++i) w.append({key(i * 7919 % kRows), i});
    w.close();
  }
  // Otra: two of every three keys, every fifth of them twice (rows repeat).
  std::map<std::string, std::vector<std::int64_t>> otra;
  {
    pxwrite::ParadoxWriter w((dir.path() / "Otra.DB").string(), {{"Clave", 'A', 10}, {"Valor", 'I', 4}});
    for (std::int64_t i = 0; i < kRows; ++i) {
      if (i % 3 == 2) continue;
      for (int copy = 0; copy < (i % 5 == 0 ? 2 : 1); ++copy) {
        const std::int64_t valor = i * 10 + copy;
        w.append({key(i), valor});
        otra[key(i)].push_back(valor);
      }
    }
    w.close();
  }
  // Tercera: by number, every other one, so the key is a whole number.
  std::map<std::int64_t, std::string> tercera;
  {
    pxwrite::ParadoxWriter w((dir.path() / "Tercera.DB").string(), {{"Num", 'I', 4}, {"Nombre", 'A', 12}});
    for (std::int64_t i = 0; i < kRows; i += 2) {
      w.append({i, named('N', i)});
      tercera[i] = named('N', i);
    }
    w.close();
  }
  // Cuarta: a second large text key map for the same statement.
  {
    pxwrite::ParadoxWriter w((dir.path() / "Cuarta.DB").string(), {{"Clave", 'A', 10}, {"Marca", 'A', 2}});
    for (std::int64_t i = kRows - 1; i >= 0; --i)
      if (i % 4 == 1) w.append({key(i), std::string("x")});
    w.close();
  }
  const std::string statement =
      "Select G.Clave, G.Num, O.Valor, T.Nombre, C.Marca, G.Num + 1 as Siguiente From Grande G "
      "left join Otra O on O.Clave = G.Clave left join Tercera T on T.Num = G.Num "
      "left join Cuarta C on C.Clave = G.Clave where G.Num >= 10";
  std::vector<std::string> expected;
  for (std::int64_t i = 10; i < kRows; ++i) {
    const std::string clave = key(i * 7919 % kRows);
    const std::int64_t n = i * 7919 % kRows;
    const auto partners = otra.find(clave);
    const auto nombre = tercera.find(i);
    std::string tail = "\t";
    if (nombre != tercera.end()) tail += nombre->second;
    tail += n % 4 == 1 ? "\tx\t" : "\t\t";
    tail += std::to_string(i + 1);
    std::string head = clave;
    head += '\t';
    head += std::to_string(i);
    head += '\t';
    if (partners == otra.end()) {
      expected.push_back(head + tail);
      continue;
    }
    for (const std::int64_t valor : partners->second) expected.push_back(head + std::to_string(valor) + tail);
  }
  // First with every table read for the statement, then by a second engine
  // over the same cached tables, which keeps no key maps of its own yet.
  const auto catalog = std::make_shared<engine::Catalog>();
  const engine::Engine first(catalog);
  const engine::Engine second(catalog);
  for (const engine::Engine* engine : {&first, &second}) {
    SCOPED_TRACE(engine == &first ? "tables read" : "tables cached");
    const auto result = engine->execute(dir.path().string() + "/", statement, {});
    ASSERT_EQ(result->rowCount, expected.size());
    std::size_t wrong = 0;
    for (std::size_t r = 0; r < result->rowCount; ++r) {
      std::string line;
      for (std::size_t c = 0; c < result->columnCount(); ++c) {
        if (c) line += '\t';
        line += engine::sql::cellText(result->columns[c], r);
      }
      if (line != expected[r] && ++wrong <= 5) ADD_FAILURE() << "row " << r << ": " << line << " instead of " << expected[r];
    }
    EXPECT_EQ(wrong, 0u);
  }
}

}  // namespace
