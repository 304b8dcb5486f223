#include "CellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tabulex::engine::sql {

namespace {
// Two digits of 0..99 at p.
inline void twoDigits(char* p, unsigned v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
}

// YYYY-MM-DD digit by digit; years outside 0..9999 take printf's "%04d" form.
void appendDate(std::string& out, std::int64_t days) {
  int y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  if (y < 0 || y > 9999) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    out.append(buf, static_cast<std::size_t>(n));
    return;
  }
  char buf[10];
  twoDigits(buf, static_cast<unsigned>(y) / 100);
  twoDigits(buf + 2, static_cast<unsigned>(y) % 100);
  buf[4] = '-';
  twoDigits(buf + 5, m);
  buf[7] = '-';
  twoDigits(buf + 8, d);
  out.append(buf, sizeof buf);
}

// HH:MM:SS[.mmm]; hours past 99 take printf's "%02lld" form.
void appendTime(std::string& out, std::int64_t ms) {
  const long long s = ms / 1000;
  const long long frac = ms % 1000;
  if (ms < 0 || s / 3600 > 99) {
    char buf[64];
    const int n = frac ? std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", s / 3600, s / 60 % 60, s % 60, frac)
                       : std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    out.append(buf, static_cast<std::size_t>(n));
    return;
  }
  char buf[12];
  twoDigits(buf, static_cast<unsigned>(s / 3600));
  buf[2] = ':';
  twoDigits(buf + 3, static_cast<unsigned>(s / 60 % 60));
  buf[5] = ':';
  twoDigits(buf + 6, static_cast<unsigned>(s % 60));
  if (!frac) {
    out.append(buf, 8);
    return;
  }
  buf[8] = '.';
  buf[9] = static_cast<char>('0' + frac / 100);
  twoDigits(buf + 10, static_cast<unsigned>(frac % 100));
  out.append(buf, sizeof buf);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

void appendCellText(std::string& out, const ResultColumn& column, std::size_t row) {
  if (column.isNull(row)) return;
  switch (column.type) {
    case DataType::Text: out += column.textAt(row); return;
    case DataType::Integer: {
      char buf[24];
      const auto end = std::to_chars(buf, buf + sizeof buf, column.intAt(row)).ptr;
      out.append(buf, static_cast<std::size_t>(end - buf));
      return;
    }
    case DataType::Float: {
      // The same text as printf's "%.15g" (to_chars with a precision is
      // defined as that conversion), without the format parsing.
      char buf[40];
      const double v = column.floatAt(row);
      // Whole numbers below 10^15 (hours, amounts) print as integers under
      // "%.15g": the integer conversion is the cheap way to the same text.
      if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
        out.append(buf, static_cast<std::size_t>(end - buf));
        return;
      }
      const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
      out.append(buf, static_cast<std::size_t>(end - buf));
      return;
    }
    case DataType::Date: appendDate(out, column.intAt(row)); return;
    case DataType::Time: appendTime(out, column.intAt(row)); return;
    case DataType::Timestamp: {
      const std::int64_t ms = column.intAt(row);
      const std::int64_t days = floorDiv(ms, 86400000);
      appendDate(out, days);
      out += ' ';
      appendTime(out, ms - days * 86400000);
      return;
    }
    case DataType::Logical: out += column.intAt(row) ? "true" : "false"; return;
  }
}

std::string cellText(const ResultColumn& column, std::size_t row) {
  std::string text;
  appendCellText(text, column, row);
  return text;
}

}  // namespace tabulex::engine::sql
