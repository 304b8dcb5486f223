#include "CellText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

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

namespace {
// 10^0 .. 10^22, every one exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// "%.15g" of a finite a, 1e-4 <= a < 1e15, when it prints in fixed notation:
// the 15 significant digits come from a * 10^k taken exactly (the product
// plus its rounding error, through fma) and rounded half to even as printf
// does. False when the value's exponent leaves that range.
bool writeFixedFifteen(char*& p, double a) {
  int e = 0;  // the decimal exponent: 10^e <= a < 10^(e+1), corrected below
  if (a >= 1) {
    while (e < 14 && a >= kPowersOfTen[e + 1]) ++e;
  } else {
    e = -1;
    while (e > -4 && a * kPowersOfTen[-e] < 1) --e;
  }
  for (int tries = 0; tries < 4; ++tries) {
    if (e < -4 || e > 14) return false;
    const double scale = kPowersOfTen[14 - e];
    const double product = a * scale;
    const double error = std::fma(a, scale, -product);  // a * scale == product + error exactly
    double n = std::nearbyint(product);
    const double rest = product - n;  // exact: both within a factor of two
    if (rest == 0.5 && error > 0) n += 1;
    if (rest == -0.5 && error < 0) n -= 1;
    if (n < 1e14) {
      --e;
      continue;
    }
    if (n >= 1e15) {
      ++e;
      continue;
    }
    char digits[16];
    std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(n));
    int length = 15;
    while (length > 1 && digits[length - 1] == '0') --length;
    if (e >= 0) {
      const int whole = e + 1;
      const int shown = std::min(length, whole);
      std::memcpy(p, digits, static_cast<std::size_t>(shown));
      p += shown;
      for (int z = shown; z < whole; ++z) *p++ = '0';
      if (length > whole) {
        *p++ = '.';
        std::memcpy(p, digits + whole, static_cast<std::size_t>(length - whole));
        p += length - whole;
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int z = -1; z > e; --z) *p++ = '0';
      std::memcpy(p, digits, static_cast<std::size_t>(length));
      p += length;
    }
    return true;
  }
  return false;
}
}  // namespace

char* writeInteger(char* p, std::int64_t value) { return std::to_chars(p, p + 24, value).ptr; }

char* writeFloat(char* p, double v) {
  // Whole numbers below 10^15 (hours, amounts) print as integers under
  // "%.15g": the integer conversion is the cheap way to the same text.
  if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v)))
    return std::to_chars(p, p + 24, static_cast<long long>(v)).ptr;
  const double a = std::fabs(v);
  if (a >= 1e-4 && a < 1e15) {
    char* q = p;
    if (std::signbit(v)) *q++ = '-';
    if (writeFixedFifteen(q, a)) return q;
  }
  // to_chars with a precision is defined as printf's conversion (and slow:
  // it works on the exact binary value digit by digit).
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
