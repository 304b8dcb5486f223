// The block formatter behind tabulex-sql must give, line for line, the texts
// of cellText joined by tabs, whatever the row maps, nulls, dictionaries and
// ranges: checked against that cell-by-cell reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sql/CellText.h"
#include "sql/ResultTextFormatter.h"

namespace tabulex::engine {
namespace {

std::string referenceLines(const ResultSet& result, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t r = begin; r < end; ++r) {
    for (std::size_t c = 0; c < result.columnCount(); ++c) {
      if (c) out += '\t';
      std::string text = sql::cellText(result.columns[c], r);
      if (result.columns[c].type == DataType::Text)
        std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
      out += text;
    }
    out += '\n';
  }
  return out;
}

// A source table of `tableRows` rows with one column per type, seen through a
// shuffled row map that also holds rows without partner, plus computed
// columns. `distinctTexts` sets the size of the names' dictionary against
// the result (small ones are laid out once, large ones read per cell).
struct Fixture {
  std::shared_ptr<Table> table = std::make_shared<Table>();
  std::shared_ptr<ResultSet> result = std::make_shared<ResultSet>();

  Fixture(std::size_t tableRows, std::size_t resultRows, std::size_t distinctTexts, unsigned randomStart) {
    std::mt19937 random(randomStart);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> names;
    for (std::size_t k = 0; k < distinctTexts; ++k) {
      std::string name = "Nombre " + std::to_string(k);
      if (k % 7 == 3) name += "\tcon tabulador";
      if (k % 11 == 5) name += "\r\nen dos líneas";
      if (k % 13 == 1) name += std::string(40, 'x');  // longer than a fixed-size move
      if (k % 17 == 4) name += "\x01\x0b\x0c";             // control bytes kept as they are
      if (k % 19 == 6) name += '\n';                         // a break in the last bytes
      if (k == 2) name.clear();
      names.push_back(name);
    }
    const struct {
      const char* name;
      DataType type;
    } fields[] = {{"Nombre", DataType::Text},   {"Horas", DataType::Float},   {"Inicio", DataType::Date},
                  {"Alta", DataType::Timestamp}, {"Hora", DataType::Time},    {"Cuenta", DataType::Integer},
                  {"Activo", DataType::Logical}};
    std::vector<Column> columns;
    for (const auto& f : fields) {
      table->fields.push_back({f.name, f.type, 0});
      columns.emplace_back(f.type);
    }
    for (std::size_t k = 0; k < names.size(); ++k) columns[0].addToDictionary(names[k]);
    for (std::size_t r = 0; r < tableRows; ++r) {
      for (std::size_t c = 0; c < std::size(fields); ++c) {
        Column& column = columns[c];
        if (pick(9) == 0) {
          column.appendNull();
          continue;
        }
        switch (fields[c].type) {
          case DataType::Text: column.appendCode(static_cast<std::uint32_t>(pick(names.size()))); break;
          // Few distinct values, so that repeats and slot collisions of the
          // remembered texts both happen within a block.
          case DataType::Float: column.appendFloat(pick(3) ? static_cast<double>(pick(500)) / 365 : pick(40) * 0.5 - 3); break;
          case DataType::Date: column.appendInt(daysFromCivil(1940, 1, 1) + static_cast<std::int64_t>(pick(30000))); break;
          case DataType::Timestamp:
            column.appendInt(static_cast<std::int64_t>(pick(2000)) * 86400000 * 9 + static_cast<std::int64_t>(pick(86400000)) -
                             86400000LL * 365 * 30);
            break;
          case DataType::Time: column.appendInt(static_cast<std::int64_t>(pick(3)) ? pick(86400000) : pick(1000) * 1000); break;
          case DataType::Integer: column.appendInt(static_cast<std::int64_t>(random()) - (1LL << 31)); break;
          case DataType::Logical: column.appendInt(static_cast<std::int64_t>(pick(2))); break;
        }
      }
    }
    for (Column& column : columns) table->columns.push_back(std::move(column));
    table->rowCount = tableRows;

    auto map = std::make_shared<std::vector<std::uint32_t>>();
    for (std::size_t i = 0; i < resultRows; ++i)
      map->push_back(pick(10) == 0 ? ResultColumn::kNoRow : static_cast<std::uint32_t>(pick(tableRows)));
    result->rowCount = resultRows;
    for (std::size_t c = 0; c < std::size(fields); ++c) {
      ResultColumn column;
      column.name = fields[c].name;
      column.type = fields[c].type;
      column.owner = table;
      column.source = &table->columns[c];
      column.rowMap = map;
      result->columns.push_back(std::move(column));
    }
    // The same table read in its own order (no row map).
    if (resultRows <= tableRows) {
      ResultColumn column;
      column.name = "Inicio propio";
      column.type = DataType::Date;
      column.owner = table;
      column.source = &table->columns[2];
      result->columns.push_back(std::move(column));
    }
    // Computed: a constant text and floats, both with nulls where the rows have none.
    auto constant = std::make_shared<Column>(DataType::Text);
    const std::uint32_t code = constant->addToDictionary("PL01");
    auto ages = std::make_shared<Column>(DataType::Float);
    for (std::size_t i = 0; i < resultRows; ++i) {
      constant->appendCode(code);
      if (i % 17 == 4) ages->appendNull();
      else ages->appendFloat(static_cast<double>(pick(20000)) / 365.0);
    }
    // Sorted dates in runs, the way ordered rows repeat a course's dates.
    auto starts = std::make_shared<Column>(DataType::Date);
    for (std::size_t i = 0; i < resultRows; ++i) {
      if (i % 23 == 7) starts->appendNull();
      else starts->appendInt(daysFromCivil(2015, 1, 1) + static_cast<std::int64_t>(i / 5));
    }
    ResultColumn inicio;
    inicio.name = "Inicio del curso";
    inicio.type = DataType::Date;
    inicio.computed = starts;
    result->columns.push_back(std::move(inicio));
    ResultColumn plantel;
    plantel.name = "plantel";
    plantel.type = DataType::Text;
    plantel.computed = constant;
    result->columns.push_back(std::move(plantel));
    ResultColumn edad;
    edad.name = "Edad";
    edad.type = DataType::Float;
    edad.computed = ages;
    result->columns.push_back(std::move(edad));
  }
};

TEST(ResultTextFormatterTest, LinesEqualTheCellTextsJoinedByTabs) {
  const struct {
    std::size_t tableRows, resultRows, distinctTexts;
  } cases[] = {
      {10, 0, 3, },           // no rows
      {10, 1, 3},             // one row
      {300, 255, 4},          // just under a block
      {300, 256, 4},          // one whole block
      {300, 257, 4},          // one row into the next block
      {5000, 3000, 50},       // a small dictionary, used many times
      {5000, 3000, 20000},    // a dictionary larger than the result
      {2000, 6000, 900},      // rows repeated through the map
  };
  unsigned randomStart = 1;
  for (const auto& c : cases) {
    const Fixture f(c.tableRows, c.resultRows, c.distinctTexts, randomStart++);
    const sql::ResultTextFormatter formatter(*f.result);
    auto workspace = formatter.workspace();
    std::string out = "ya escrito\n";
    formatter.appendRows(out, 0, c.resultRows, *workspace);
    EXPECT_EQ(out, "ya escrito\n" + referenceLines(*f.result, 0, c.resultRows))
        << c.tableRows << " filas, " << c.resultRows << " en el resultado, " << c.distinctTexts << " textos";
  }
}

TEST(ResultTextFormatterTest, ALeftJoinToAnEmptyTableGivesEmptyCells) {
  auto table = std::make_shared<Table>();
  for (const DataType type : {DataType::Text, DataType::Date, DataType::Float, DataType::Logical}) {
    table->fields.push_back({"Campo", type, 0});
    table->columns.push_back(Column(type));
  }
  ResultSet result;
  result.rowCount = 300;
  auto map = std::make_shared<std::vector<std::uint32_t>>(300, ResultColumn::kNoRow);
  for (std::size_t c = 0; c < table->columns.size(); ++c) {
    const Column& source = table->columns[c];
    ResultColumn column;
    column.name = "Campo";
    column.type = source.type();
    column.owner = table;
    column.source = &source;
    column.rowMap = map;
    result.columns.push_back(std::move(column));
  }
  const sql::ResultTextFormatter formatter(result);
  std::string out;
  formatter.appendRows(out, 0, 300, *formatter.workspace());
  std::string expected;
  for (int r = 0; r < 300; ++r) expected += "\t\t\t\n";
  EXPECT_EQ(out, expected);
}

TEST(ResultTextFormatterTest, RangesInAnyOrderAndOnSeveralThreadsGiveTheSameLines) {
  const Fixture f(4000, 5000, 700, 99);
  const sql::ResultTextFormatter formatter(*f.result);
  // Ranges that start and end inside blocks, formatted out of order through
  // one workspace: nothing a range leaves behind may show in the next.
  const std::pair<std::size_t, std::size_t> ranges[] = {{4100, 5000}, {0, 1}, {1, 300}, {300, 2049}, {2049, 4100}};
  auto workspace = formatter.workspace();
  for (const auto& [begin, end] : ranges) {
    std::string out;
    formatter.appendRows(out, begin, end, *workspace);
    EXPECT_EQ(out, referenceLines(*f.result, begin, end)) << begin << "-" << end;
  }
  std::vector<std::string> parts(4);
  std::vector<std::thread> threads;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    threads.emplace_back([&, p] {
      auto own = formatter.workspace();
      formatter.appendRows(parts[p], p * 1250, (p + 1) * 1250, *own);
    });
  }
  for (auto& t : threads) t.join();
  std::string joined;
  for (const auto& part : parts) joined += part;
  EXPECT_EQ(joined, referenceLines(*f.result, 0, 5000));
}

}  // namespace
}  // namespace tabulex::engine
