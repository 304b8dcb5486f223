#include "CellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "CellFormat.h"

namespace tabulex::engine::sql {

namespace {
// Two digits of 0..99 at p.
inline void twoDigits(char* p, unsigned v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

char* writeInteger(char* p, std::int64_t value) { return std::to_chars(p, p + 24, value).ptr; }

char* writeFloat(char* p, double v) {
  // Whole numbers below 10^15 (hours, amounts) print as integers under
  // "%.15g": the integer conversion is the cheap way to the same text.
  if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v)))
    return std::to_chars(p, p + 24, static_cast<long long>(v)).ptr;
  // to_chars with a precision is defined as printf's conversion.
  return std::to_chars(p, p + kMaxCellFormat, v, std::chars_format::general, 15).ptr;
}

// YYYY-MM-DD digit by digit; years outside 0..9999 take printf's "%04d" form.
char* writeDate(char* p, std::int64_t days) {
  int y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  if (y < 0 || y > 9999) return p + std::snprintf(p, kMaxCellFormat, "%04d-%02u-%02u", y, m, d);
  twoDigits(p, static_cast<unsigned>(y) / 100);
  twoDigits(p + 2, static_cast<unsigned>(y) % 100);
  p[4] = '-';
  twoDigits(p + 5, m);
  p[7] = '-';
  twoDigits(p + 8, d);
  return p + 10;
}

// HH:MM:SS[.mmm]; hours past 99 take printf's "%02lld" form.
char* writeTime(char* p, std::int64_t ms) {
  const long long s = ms / 1000;
  const long long frac = ms % 1000;
  if (ms < 0 || s / 3600 > 99) {
    return p + (frac ? std::snprintf(p, kMaxCellFormat, "%02lld:%02lld:%02lld.%03lld", s / 3600, s / 60 % 60, s % 60, frac)
                     : std::snprintf(p, kMaxCellFormat, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60));
  }
  twoDigits(p, static_cast<unsigned>(s / 3600));
  p[2] = ':';
  twoDigits(p + 3, static_cast<unsigned>(s / 60 % 60));
  p[5] = ':';
  twoDigits(p + 6, static_cast<unsigned>(s % 60));
  if (!frac) return p + 8;
  p[8] = '.';
  p[9] = static_cast<char>('0' + frac / 100);
  twoDigits(p + 10, static_cast<unsigned>(frac % 100));
  return p + 12;
}

char* writeTimestamp(char* p, std::int64_t ms) {
  const std::int64_t days = floorDiv(ms, 86400000);
  p = writeDate(p, days);
  *p++ = ' ';
  return writeTime(p, ms - days * 86400000);
}

void appendCellText(std::string& out, const ResultColumn& column, std::size_t row) {
  if (column.isNull(row)) return;
  char buf[kMaxCellFormat];
  char* end = buf;
  switch (column.type) {
    case DataType::Text: out += column.textAt(row); return;
    case DataType::Logical: out += column.intAt(row) ? "true" : "false"; return;
    case DataType::Integer: end = writeInteger(buf, column.intAt(row)); break;
    case DataType::Float: end = writeFloat(buf, column.floatAt(row)); break;
    case DataType::Date: end = writeDate(buf, column.intAt(row)); break;
    case DataType::Time: end = writeTime(buf, column.intAt(row)); break;
    case DataType::Timestamp: end = writeTimestamp(buf, column.intAt(row)); break;
  }
  out.append(buf, static_cast<std::size_t>(end - buf));
}

std::string cellText(const ResultColumn& column, std::size_t row) {
  std::string text;
  appendCellText(text, column, row);
  return text;
}

}  // namespace tabulex::engine::sql
