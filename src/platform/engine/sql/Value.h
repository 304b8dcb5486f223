#pragma once
#include <cstdint>
#include <string>

#include "DataType.h"

namespace tabulex::engine::sql {

// A typed constant with an explicit null.
struct Value {
  DataType type = DataType::Text;
  bool null = true;
  std::int64_t i = 0;  // Integer, Date, Time, Timestamp, Logical
  double f = 0.0;      // Float
  std::string s;       // Text

  static Value text(std::string v) { Value x; x.type = DataType::Text; x.null = false; x.s = std::move(v); return x; }
  static Value integer(DataType t, std::int64_t v) { Value x; x.type = t; x.null = false; x.i = v; return x; }
  static Value real(double v) { Value x; x.type = DataType::Float; x.null = false; x.f = v; return x; }
  static Value nullOf(DataType t) { Value x; x.type = t; return x; }
};

inline bool isNumeric(DataType t) { return t == DataType::Integer || t == DataType::Float; }
inline bool isIntegerLike(DataType t) { return t != DataType::Text && t != DataType::Float; }

}  // namespace tabulex::engine::sql
