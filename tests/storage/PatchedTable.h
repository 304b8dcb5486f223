#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A table file written by pxlib, then changed byte by byte into what other
// writers of the era store: a field type pxlib does not write, filler
// nibbles, a header code page. Only tables whose records fit the first block.
class PatchedTable {
 public:
  explicit PatchedTable(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::uint8_t& at(std::size_t offset) { return reinterpret_cast<std::uint8_t&>(bytes_.at(offset)); }
  void put16(std::size_t offset, unsigned v) {
    at(offset) = static_cast<std::uint8_t>(v);
    at(offset + 1) = static_cast<std::uint8_t>(v >> 8);
  }
  void put32(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
  }
  unsigned le16(std::size_t offset) const {
    return static_cast<std::uint8_t>(bytes_.at(offset)) | static_cast<std::uint8_t>(bytes_.at(offset + 1)) << 8;
  }

  // The header's type and size bytes of field `index` (from 0).
  std::uint8_t& fieldType(int index) { return at(0x78 + 2 * static_cast<std::size_t>(index)); }
  std::uint8_t& fieldSize(int index) { return at(0x78 + 2 * static_cast<std::size_t>(index) + 1); }
  void setCodePage(unsigned codePage) { put16(0x6A, codePage); }

  // Offset of record `row` (from 0) of the first data block.
  std::size_t record(int row) const {
    const std::size_t headerSize = le16(2);
    const std::size_t blockSize = static_cast<std::size_t>(static_cast<std::uint8_t>(bytes_.at(5))) * 1024;
    const std::size_t first = le16(0x0E);
    return headerSize + (first - 1) * blockSize + 6 + static_cast<std::size_t>(row) * le16(0);
  }

  void save() const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }

 private:
  std::string path_;
  std::vector<char> bytes_;
};
