#include "RecordEncoder.h"

#include <iconv.h>

// pxlib's header has no C++ linkage guard.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tabulex::pxwrite {

namespace {

// Paradox counts dates in days with day 1 = 1 January of year 1.
long paradoxDays(const PxDate& date) {
  // PX_GregorianToSdn gives the Julian day number; 1721425 is day 0 of Paradox.
  return PX_GregorianToSdn(date.year, date.month, date.day) - 1721425L;
}

// Milliseconds from 0001-01-01 (Paradox day 1 at midnight) to 1970-01-01.
constexpr double kUnixEpochMs = 719163.0 * 86400000.0;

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

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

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

RecordEncoder::RecordEncoder(const std::vector<PxField>& fields, int codePage) : fields_(fields) {
  for (const PxField& f : fields_) {
    if (fieldBytes(f) < 0) fail("tipo de campo '" + std::string(1, f.type) + "' no admitido en " + f.name);
    if (f.type == 'A' && (f.size < 1 || f.size > 255)) fail("tamaño no válido del campo " + f.name);
    if (f.type == '#' && (f.size < 0 || f.size > 32)) fail("decimales no válidos del campo " + f.name);
    offsets_.push_back(recordSize_);
    recordSize_ += fieldBytes(f);
  }
  const std::string target = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open(target.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) fail("página de códigos no admitida: " + target);
  iconv_ = cd;
  doc_ = PX_new();
  if (!doc_) {
    iconv_close(cd);
    fail("pxlib no pudo crear el documento");
  }
}

RecordEncoder::~RecordEncoder() {
  iconv_close(static_cast<iconv_t>(iconv_));
  PX_delete(static_cast<pxdoc_t*>(doc_));
}

// A character the code page cannot hold is an error in the data, not
// something to hide by replacing it.
std::string RecordEncoder::toCodePage(const std::string& text) {
  auto cd = static_cast<iconv_t>(iconv_);
  std::string out(text.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1))
    fail("el texto \"" + text + "\" no cabe en la página de códigos de la tabla");
  out.resize(out.size() - outLeft);
  return out;
}

void RecordEncoder::encode(const std::vector<PxValue>& row, char* record) {
  if (row.size() != fields_.size())
    fail("la fila tiene " + std::to_string(row.size()) + " valores y la tabla " + std::to_string(fields_.size()) +
         " campos");
  for (std::size_t i = 0; i < row.size(); ++i) encodeField(fields_[i], row[i], record + offsets_[i]);
}

void RecordEncoder::encodeField(const PxField& field, const PxValue& value, char* data) {
  auto* doc = static_cast<pxdoc_t*>(doc_);
  const int len = fieldBytes(field);
  std::memset(data, 0, static_cast<size_t>(len));
  if (std::holds_alternative<std::monostate>(value)) return;  // all zero: null
  const auto wrongType = [&] { fail("el valor del campo " + field.name + " es de tipo " + describe(value)); };
  switch (field.type) {
    case 'A': {
      if (!std::holds_alternative<std::string>(value)) wrongType();
      const std::string bytes = toCodePage(std::get<std::string>(value));
      if (static_cast<int>(bytes.size()) > len) fail("el texto del campo " + field.name + " es demasiado largo");
      std::memcpy(data, bytes.data(), bytes.size());
      break;
    }
    case 'D':
      if (!std::holds_alternative<PxDate>(value)) wrongType();
      PX_put_data_long(doc, data, len, static_cast<int>(paradoxDays(std::get<PxDate>(value))));
      break;
    case 'S':
      if (!std::holds_alternative<std::int64_t>(value)) wrongType();
      PX_put_data_short(doc, data, len, static_cast<short>(std::get<std::int64_t>(value)));
      break;
    case 'I':
    case '+':
    case 'T':  // time: milliseconds since midnight
      if (!std::holds_alternative<std::int64_t>(value)) wrongType();
      PX_put_data_long(doc, data, len, static_cast<int>(std::get<std::int64_t>(value)));
      break;
    case 'N':
    case '$':
      if (std::holds_alternative<double>(value))
        PX_put_data_double(doc, data, len, std::get<double>(value));
      else if (std::holds_alternative<std::int64_t>(value))
        PX_put_data_double(doc, data, len, static_cast<double>(std::get<std::int64_t>(value)));
      else
        wrongType();
      break;
    case '@':  // timestamp: milliseconds since 1970-01-01, or a date at midnight
      if (std::holds_alternative<std::int64_t>(value))
        PX_put_data_double(doc, data, len, static_cast<double>(std::get<std::int64_t>(value)) + kUnixEpochMs);
      else if (std::holds_alternative<PxDate>(value))
        PX_put_data_double(doc, data, len, static_cast<double>(paradoxDays(std::get<PxDate>(value))) * 86400000.0);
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
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", field.size, v);
        text = buf;
      } else {
        wrongType();
      }
      PX_put_data_bcd(doc, data, field.size, text.data());
      break;
    }
  }
}

}  // namespace tabulex::pxwrite
