#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "DataType.h"

namespace tabulex::engine::sql {

// The values of one expression over the joined rows, or one value for all
// rows when `scalar`. Integer-like types use `ints`, Float `floats`, Text `texts`.
struct Vector {
  DataType type = DataType::Text;
  bool scalar = false;
  std::vector<std::uint8_t> nulls;
  std::vector<std::int64_t> ints;
  std::vector<double> floats;
  std::vector<std::string_view> texts;

  std::size_t at(std::size_t i) const { return scalar ? 0 : i; }
  bool isNull(std::size_t i) const { return nulls[at(i)] != 0; }
  std::int64_t intAt(std::size_t i) const { return ints[at(i)]; }
  double numberAt(std::size_t i) const {
    return type == DataType::Float ? floats[at(i)] : static_cast<double>(ints[at(i)]);
  }
  std::string_view textAt(std::size_t i) const { return texts[at(i)]; }

  void resize(std::size_t n) {
    nulls.assign(n, 0);
    if (type == DataType::Text) texts.resize(n);
    else if (type == DataType::Float) floats.resize(n);
    else ints.resize(n);
  }
};

// Three-valued truth of a condition per joined row.
enum Truth : std::uint8_t { kFalse = 0, kTrue = 1, kUnknown = 2 };

}  // namespace tabulex::engine::sql
