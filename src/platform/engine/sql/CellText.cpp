#include "CellText.h"

#include <cstdio>

namespace tabulex::engine::sql {

namespace {
std::string dateText(std::int64_t days) {
  int y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
  return buf;
}

std::string timeText(std::int64_t ms) {
  char buf[32];
  const long long s = ms / 1000;
  if (ms % 1000) std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", s / 3600, s / 60 % 60, s % 60, static_cast<long long>(ms % 1000));
  else std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::string cellText(const ResultColumn& column, std::size_t row) {
  if (column.isNull(row)) return {};
  switch (column.type) {
    case DataType::Text: return std::string(column.textAt(row));
    case DataType::Integer: return std::to_string(column.intAt(row));
    case DataType::Float: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.15g", column.floatAt(row));
      return buf;
    }
    case DataType::Date: return dateText(column.intAt(row));
    case DataType::Time: return timeText(column.intAt(row));
    case DataType::Timestamp: {
      const std::int64_t ms = column.intAt(row);
      const std::int64_t days = floorDiv(ms, 86400000);
      return dateText(days) + " " + timeText(ms - days * 86400000);
    }
    case DataType::Logical: return column.intAt(row) ? "true" : "false";
  }
  return {};
}

}  // namespace tabulex::engine::sql
