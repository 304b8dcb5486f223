#include "RecordEncoder.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tabulex::pxwrite {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::string describe(const PxValue& value) {
  switch (value.index()) {
    case 1: return "texto";
    case 2: return "entero";
    case 3: return "número";
    case 4: return "fecha";
    case 5: return "lógico";
    default: return "nulo";
  }
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Paradox counts dates in days with day 1 = 1 January of year 1 (the
// proleptic Gregorian calendar). Days of the year before this one: from
// day 1 to 1 January of `year` there are 365 a year plus the leap days.
std::int64_t paradoxDays(const PxDate& date, const std::string& field) {
  static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int y = date.year, m = date.month, d = date.day;
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kLength[m - 1] + (m == 2 && leapYear(y) ? 1 : 0))
    fail("la fecha " + std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " del campo " + field +
         " no existe");
  const std::int64_t before = y - 1;
  return before * 365 + before / 4 - before / 100 + before / 400 + kBefore[m - 1] + (m > 2 && leapYear(y) ? 1 : 0) + d;
}

// Milliseconds from 0001-01-01 (Paradox day 1 at midnight) to 1970-01-01.
constexpr double kUnixEpochMs = 719163.0 * 86400000.0;

void putBigEndian(char* data, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    data[i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}

// Whole numbers: big-endian, sign bit flipped. The lowest value of the
// width would be all zero, the null, so it is refused with the others that
// do not fit.
void putWhole(char* data, int bytes, std::int64_t value, const std::string& field) {
  const std::int64_t limit = (std::int64_t{1} << (8 * bytes - 1)) - 1;
  if (value < -limit || value > limit)
    fail("el valor " + std::to_string(value) + " del campo " + field + " no cabe en " + std::to_string(bytes) +
         " bytes");
  const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
  putBigEndian(data, (static_cast<std::uint64_t>(value) & ((sign << 1) - 1)) ^ sign, bytes);
}

// Floating point: big-endian IEEE, the sign bit set for zero and positive
// values, every bit inverted for negative ones, so that bytes sort as
// numbers and zero bytes stay the null (negative zero is written as zero).
void putDouble(char* data, double value, const std::string& field) {
  if (!std::isfinite(value)) fail("el valor del campo " + field + " no es un número finito");
  std::uint64_t raw = std::bit_cast<std::uint64_t>(value);
  raw = value >= 0 ? raw | 0x8000000000000000ull : ~raw;
  putBigEndian(data, raw, 8);
}

// BCD: 17 bytes. The first holds the sign (0x80 positive), 0x40 and the
// decimals; then 32 digits in nibbles, the last `decimals` of them after
// the point, every nibble complemented when negative. Extra decimals are
// cut, as Paradox does; whole digits that do not fit are refused.
void putBcd(char* data, int decimals, const std::string& text, const std::string& field) {
  const auto bad = [&] { fail("el valor \"" + text + "\" del campo " + field + " no es un número decimal"); };
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t wholeStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::string_view whole(text.data() + wholeStart, i - wholeStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    const std::size_t start = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fraction = std::string_view(text.data() + start, i - start);
  }
  if (i != text.size() || (whole.empty() && fraction.empty())) bad();
  std::string_view significant = whole;
  while (!significant.empty() && significant.front() == '0') significant.remove_prefix(1);
  const int wholeDigits = 32 - decimals;
  if (static_cast<int>(significant.size()) > wholeDigits)
    fail("el valor \"" + text + "\" del campo " + field + " tiene más de " + std::to_string(wholeDigits) +
         " cifras enteras");
  int digits[32] = {};
  for (std::size_t k = 0; k < significant.size(); ++k)
    digits[wholeDigits - significant.size() + k] = significant[k] - '0';
  for (int k = 0; k < decimals && k < static_cast<int>(fraction.size()); ++k)
    digits[wholeDigits + k] = fraction[static_cast<std::size_t>(k)] - '0';
  data[0] = static_cast<char>((negative ? 0x00 : 0x80) | 0x40 | decimals);
  for (int k = 0; k < 32; k += 2) {
    int high = digits[k], low = digits[k + 1];
    if (negative) {
      high = 0x0F - high;
      low = 0x0F - low;
    }
    data[1 + k / 2] = static_cast<char>(high << 4 | low);
  }
}

}  // namespace

int RecordEncoder::fieldBytes(const PxField& field) {
  switch (field.type) {
    case 'A': return field.size;
    case '#': return 17;
    case 'D': case 'I': case '+': case 'T': return 4;
    case 'S': return 2;
    case 'N': case '$': case '@': return 8;
    case 'L': return 1;
    default: return -1;
  }
}

RecordEncoder::RecordEncoder(const std::vector<PxField>& fields, int codePage)
    : fields_(fields), codePage_(codePage) {
  for (const PxField& f : fields_) {
    if (fieldBytes(f) < 0) fail("tipo de campo '" + std::string(1, f.type) + "' no admitido en " + f.name);
    if (f.type == 'A' && (f.size < 1 || f.size > 255)) fail("tamaño no válido del campo " + f.name);
    if (f.type == '#' && (f.size < 0 || f.size > 32)) fail("decimales no válidos del campo " + f.name);
    offsets_.push_back(recordSize_);
    recordSize_ += fieldBytes(f);
  }
}

void RecordEncoder::encode(const std::vector<PxValue>& row, char* record) {
  if (row.size() != fields_.size())
    fail("la fila tiene " + std::to_string(row.size()) + " valores y la tabla " + std::to_string(fields_.size()) +
         " campos");
  try {
    for (std::size_t i = 0; i < row.size(); ++i) encodeField(fields_[i], row[i], record + offsets_[i]);
  } catch (...) {
    std::memset(record, 0, static_cast<std::size_t>(recordSize_));  // a refused row leaves no trace
    throw;
  }
}

void RecordEncoder::encodeField(const PxField& field, const PxValue& value, char* data) {
  const int len = fieldBytes(field);
  std::memset(data, 0, static_cast<std::size_t>(len));
  if (std::holds_alternative<std::monostate>(value)) return;  // all zero: null
  const auto wrongType = [&] { fail("el valor del campo " + field.name + " es de tipo " + describe(value)); };
  switch (field.type) {
    case 'A': {
      if (!std::holds_alternative<std::string>(value)) wrongType();
      const std::string& text = std::get<std::string>(value);
      text_.clear();
      // A character the code page cannot hold is an error in the data, not
      // something to hide by replacing it.
      if (!codePage_.encode(text, text_))
        fail("el texto \"" + text + "\" no cabe en la página de códigos de la tabla");
      if (static_cast<int>(text_.size()) > len) fail("el texto del campo " + field.name + " es demasiado largo");
      std::memcpy(data, text_.data(), text_.size());
      break;
    }
    case 'D':
      if (!std::holds_alternative<PxDate>(value)) wrongType();
      putWhole(data, 4, paradoxDays(std::get<PxDate>(value), field.name), field.name);
      break;
    case 'S':
    case 'I':
    case '+':
    case 'T':  // time: milliseconds since midnight
      if (!std::holds_alternative<std::int64_t>(value)) wrongType();
      putWhole(data, len, std::get<std::int64_t>(value), field.name);
      break;
    case 'N':
    case '$':
      if (std::holds_alternative<double>(value))
        putDouble(data, std::get<double>(value), field.name);
      else if (std::holds_alternative<std::int64_t>(value))
        putDouble(data, static_cast<double>(std::get<std::int64_t>(value)), field.name);
      else
        wrongType();
      break;
    case '@':  // timestamp: milliseconds since 1970-01-01, or a date at midnight
      if (std::holds_alternative<std::int64_t>(value))
        putDouble(data, static_cast<double>(std::get<std::int64_t>(value)) + kUnixEpochMs, field.name);
      else if (std::holds_alternative<PxDate>(value))
        putDouble(data, static_cast<double>(paradoxDays(std::get<PxDate>(value), field.name)) * 86400000.0,
                  field.name);
      else
        wrongType();
      break;
    case 'L':
      if (!std::holds_alternative<bool>(value)) wrongType();
      // 0x80 false, 0x81 true; zero stays the null.
      data[0] = static_cast<char>(std::get<bool>(value) ? 0x81 : 0x80);
      break;
    case '#': {
      std::string text;
      if (std::holds_alternative<std::string>(value)) {
        text = std::get<std::string>(value);
      } else if (std::holds_alternative<double>(value) || std::holds_alternative<std::int64_t>(value)) {
        const double v = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                               : static_cast<double>(std::get<std::int64_t>(value));
        if (!std::isfinite(v)) fail("el valor del campo " + field.name + " no es un número finito");
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", field.size, v);
        text = buf;
      } else {
        wrongType();
      }
      putBcd(data, field.size, text, field.name);
      break;
    }
  }
}

}  // namespace tabulex::pxwrite
