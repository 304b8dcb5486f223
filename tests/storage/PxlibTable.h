#pragma once
// The table pxlib writes for given fields and rows: the reference the table
// writer is compared with (Linux only: pxlib and glibc's iconv). Values are
// encoded by pxlib's own functions and texts by iconv, as the writer did
// when it wrote through pxlib.
#include <iconv.h>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParadoxWriter.h"
#include "RecordEncoder.h"

namespace pxlibtable {

using tabulex::pxwrite::PxDate;
using tabulex::pxwrite::PxField;
using tabulex::pxwrite::PxValue;

inline int pxType(char type) {
  switch (type) {
    case 'A': return pxfAlpha;
    case 'D': return pxfDate;
    case 'S': return pxfShort;
    case 'I': return pxfLong;
    case '+': return pxfAutoInc;
    case 'N': return pxfNumber;
    case '$': return pxfCurrency;
    case 'L': return pxfLogical;
    case 'T': return pxfTime;
    case '@': return pxfTimestamp;
    case '#': return pxfBCD;
    default: return -1;
  }
}

inline std::string iconvTo(int codePage, const std::string& text) {
  iconv_t cd = iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP" + std::to_string(codePage));
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) throw std::runtime_error("iconv: " + text);
  out.resize(out.size() - outLeft);
  return out;
}

inline long paradoxDays(const PxDate& d) { return PX_GregorianToSdn(d.year, d.month, d.day) - 1721425L; }

inline void encodeField(pxdoc_t* doc, const PxField& f, const PxValue& v, int codePage, char* data) {
  const int len = tabulex::pxwrite::RecordEncoder::fieldBytes(f);
  std::memset(data, 0, static_cast<size_t>(len));
  if (std::holds_alternative<std::monostate>(v)) return;
  const auto number = [&] {
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<std::int64_t>(v));
  };
  switch (f.type) {
    case 'A': {
      const std::string bytes = iconvTo(codePage, std::get<std::string>(v));
      std::memcpy(data, bytes.data(), std::min<size_t>(bytes.size(), static_cast<size_t>(len)));
      break;
    }
    case 'D': PX_put_data_long(doc, data, len, static_cast<int>(paradoxDays(std::get<PxDate>(v)))); break;
    case 'S': PX_put_data_short(doc, data, len, static_cast<short>(std::get<std::int64_t>(v))); break;
    case 'I': case '+': case 'T': PX_put_data_long(doc, data, len, static_cast<int>(std::get<std::int64_t>(v))); break;
    case 'N': case '$': PX_put_data_double(doc, data, len, number()); break;
    case '@':
      if (std::holds_alternative<PxDate>(v))
        PX_put_data_double(doc, data, len, static_cast<double>(paradoxDays(std::get<PxDate>(v))) * 86400000.0);
      else
        PX_put_data_double(doc, data, len, number() + 719163.0 * 86400000.0);
      break;
    case 'L': data[0] = static_cast<char>(std::get<bool>(v) ? 0x81 : 0x80); break;
    case '#': {
      std::string text;
      if (std::holds_alternative<std::string>(v)) {
        text = std::get<std::string>(v);
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", f.size, number());
        text = buf;
      }
      PX_put_data_bcd(doc, data, f.size, text.data());
      break;
    }
  }
}

// pxlib stores its heap addresses in the header's pointer slots (which
// readers ignore), the time of writing, one uninitialised byte, and for some
// password lengths an arbitrary third byte of the password checksum, which
// the cipher does not use. Those bytes are zeroed here, and the checksum's
// third byte taken from `ours`.
inline void clearTraces(std::string& table, const std::string& ours) {
  if (table.size() < 0x78) return;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(table[at])); };
  const unsigned fields = byte(0x21) | byte(0x22) << 8;
  std::memset(table.data() + 0x30, 0, 8);
  table[0x55] = 0;
  std::memset(table.data() + 0x60, 0, 4);
  std::memset(table.data() + 0x78 + 2 * fields, 0, 4 * (fields + 1));
  if (ours.size() > 0x5E) table[0x5E] = ours[0x5E];
}

// Writes the table with pxlib at `path` and returns its bytes.
inline std::string write(const std::string& path, const std::vector<PxField>& fields,
                         const std::vector<std::vector<PxValue>>& rows, const std::string& password, int codePage) {
  pxdoc_t* doc = PX_new();
  auto* pxf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "fields"));
  int recordSize = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    pxf[i].px_fname = PX_strdup(doc, fields[i].name.c_str());
    pxf[i].px_ftype = static_cast<char>(pxType(fields[i].type));
    pxf[i].px_flen = tabulex::pxwrite::RecordEncoder::fieldBytes(fields[i]);
    pxf[i].px_fdc = fields[i].type == '#' ? fields[i].size : 0;
    recordSize += pxf[i].px_flen;
  }
  if (PX_create_file(doc, pxf, static_cast<int>(fields.size()), path.c_str(), pxfFileTypNonIndexDB) < 0)
    throw std::runtime_error("pxlib: " + path);
  PX_set_targetencoding(doc, ("CP" + std::to_string(codePage)).c_str());
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  PX_set_parameter(doc, "tablename", name.c_str());
  if (!password.empty()) PX_set_parameter(doc, "password", password.c_str());
  std::vector<char> record(static_cast<size_t>(recordSize));
  for (const auto& row : rows) {
    int offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      encodeField(doc, fields[i], row[i], codePage, record.data() + offset);
      offset += tabulex::pxwrite::RecordEncoder::fieldBytes(fields[i]);
    }
    PX_put_record(doc, record.data());
  }
  PX_close(doc);
  PX_delete(doc);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pxlibtable
