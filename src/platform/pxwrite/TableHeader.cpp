#include "TableHeader.h"

#include <cstring>

#include "RecordEncoder.h"

namespace tabulex::pxwrite {

namespace {

constexpr int kFieldArea = 0x78;     // field descriptors start here (after the 4.0+ data header)
constexpr int kTableNameArea = 261;  // version 12 keeps 261 bytes for the table name
constexpr char kSortOrder[] = "ANSIINTL";

void put16(std::string& at, std::size_t offset, unsigned value) {
  at[offset] = static_cast<char>(value & 0xFF);
  at[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& at, std::size_t offset, std::uint32_t value) {
  put16(at, offset, value & 0xFFFF);
  put16(at, offset + 2, value >> 16);
}

std::uint8_t typeCode(char type) {
  switch (type) {
    case 'A': return 0x01;
    case 'D': return 0x02;
    case 'S': return 0x03;
    case 'I': return 0x04;
    case '$': return 0x05;
    case 'N': return 0x06;
    case 'L': return 0x09;
    case 'T': return 0x14;
    case '@': return 0x15;
    case '+': return 0x16;
    case '#': return 0x17;
    default: return 0;
  }
}

// The descriptor's size byte: the field's bytes, or a BCD field's decimals.
int descriptorSize(const PxField& f) { return f.type == '#' ? f.size : RecordEncoder::fieldBytes(f); }

int namesBytes(const std::vector<std::string>& names) {
  int total = 0;
  for (const std::string& n : names) total += static_cast<int>(n.size()) + 1;
  return total;
}

}  // namespace

int TableHeader::size() const {
  // Paradox sizes the header in 2 KB steps from an estimate of 12 bytes a
  // field besides its name, which leaves room beyond the names proper.
  const int n = static_cast<int>(fields.size());
  const int estimate = 397 + 12 * n + namesBytes(fieldNames);
  return (estimate / 0x800 + 1) * 0x800;
}

std::string TableHeader::bytes() const {
  const int n = static_cast<int>(fields.size());
  std::string h(static_cast<std::size_t>(size()), '\0');
  put16(h, 0x00, static_cast<unsigned>(recordSize));
  put16(h, 0x02, static_cast<unsigned>(h.size()));
  h[0x04] = 2;  // a table without primary key
  h[0x05] = static_cast<char>(blockKb);
  put32(h, 0x06, records);
  put16(h, 0x0A, static_cast<unsigned>(blocks));  // blocks in use
  put16(h, 0x0C, static_cast<unsigned>(blocks));  // blocks in the file
  put16(h, 0x0E, blocks > 0 ? 1 : 0);              // first block
  put16(h, 0x10, static_cast<unsigned>(blocks));  // last block
  put16(h, 0x21, static_cast<unsigned>(n));
  put32(h, 0x25, 0xFF00FF00u);
  h[0x29] = 0x62;  // sort order: international
  h[0x2D] = 0x02;
  h[0x2E] = 0x01;
  h[0x39] = 0x0C;  // file version: Paradox 7
  put16(h, 0x3A, static_cast<unsigned>(blocks));
  h[0x3E] = 0x1F;
  h[0x3F] = 0x0F;
  // Where the header's contents end: the name area, the field names, the
  // field numbers and the sort order's name.
  const int namesStart = kFieldArea + 2 * n + 4 + 4 * n + kTableNameArea;
  const int end = namesStart + namesBytes(fieldNames) + 2 * n + static_cast<int>(sizeof kSortOrder);
  put16(h, 0x51, static_cast<unsigned>(end));
  h[0x56] = 0x20;
  put16(h, 0x58, 0x010C);
  put16(h, 0x5A, 0x010C);
  put32(h, 0x5C, encryption);
  put16(h, 0x64, static_cast<unsigned>(n + 1));
  const int fieldInfo = 297 + 6 * n + namesBytes(fieldNames);
  put16(h, 0x66, static_cast<unsigned>(fieldInfo));
  put16(h, 0x6A, static_cast<unsigned>(codePage));
  h[0x6C] = 0x01;
  h[0x6D] = 0x01;
  put16(h, 0x6E, static_cast<unsigned>(fieldInfo + 2 * n));

  std::size_t at = kFieldArea;
  for (const PxField& f : fields) {
    h[at++] = static_cast<char>(typeCode(f.type));
    h[at++] = static_cast<char>(descriptorSize(f));
  }
  at += 4 + 4 * static_cast<std::size_t>(n);  // name pointers: meaningful only in memory
  std::memcpy(h.data() + at, tableName.data(), std::min<std::size_t>(tableName.size(), kTableNameArea - 1));
  at = static_cast<std::size_t>(namesStart);
  for (const std::string& name : fieldNames) {
    std::memcpy(h.data() + at, name.data(), name.size());
    at += name.size() + 1;
  }
  for (int i = 1; i <= n; ++i, at += 2) put16(h, at, static_cast<unsigned>(i));
  std::memcpy(h.data() + at, kSortOrder, sizeof kSortOrder);
  return h;
}

}  // namespace tabulex::pxwrite
