#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Column.h"
#include "Table.h"

namespace tabulex::engine {

// One output column of a query. Its values either live in a source table's
// column, reached through a row map (late materialisation: no copies), or in a
// column the executor computed.
class ResultColumn {
 public:
  static constexpr std::uint32_t kNoRow = UINT32_MAX;  // left join without partner

  std::string name;
  DataType type = DataType::Text;
  int size = 0;

  // Source form: values are source->...(rowMap[r]); a null rowMap means identity.
  // Keeps `source` alive: the column itself (a table's columns are shared),
  // so that the result holds no more of its tables than it shows.
  std::shared_ptr<const void> owner;
  const Column* source = nullptr;
  std::shared_ptr<const std::vector<std::uint32_t>> rowMap;
  // Computed form (used when source == nullptr).
  std::shared_ptr<const Column> computed;

  bool isNull(std::size_t row) const {
    if (source) {
      const std::uint32_t r = map(row);
      return r == kNoRow || source->isNull(r);
    }
    return computed->isNull(row);
  }
  std::int64_t intAt(std::size_t row) const { return source ? source->intAt(map(row)) : computed->intAt(row); }
  double floatAt(std::size_t row) const { return source ? source->floatAt(map(row)) : computed->floatAt(row); }
  std::string_view textAt(std::size_t row) const {
    if (source) {
      const std::uint32_t r = map(row);
      return r == kNoRow ? std::string_view() : source->textAt(r);
    }
    return computed->textAt(row);
  }

 private:
  std::uint32_t map(std::size_t row) const {
    return rowMap ? (*rowMap)[row] : static_cast<std::uint32_t>(row);
  }
};

// The rows a statement returned, column by column. Call isNull before reading
// a value; the typed readers follow the column's DataType (Integer, Date, Time,
// Timestamp and Logical through intAt, Float through floatAt, Text through textAt).
class ResultSet {
 public:
  std::vector<ResultColumn> columns;
  std::size_t rowCount = 0;
  // The reader's notes on the tables the statement read (a field that could
  // not be read, a code page assumed), in table order; shown to the user.
  std::vector<std::string> notes;

  std::size_t columnCount() const { return columns.size(); }
  // Case-insensitive lookup of an output column; -1 when absent.
  int columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (equalsNoCase(columns[i].name, name)) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace tabulex::engine
