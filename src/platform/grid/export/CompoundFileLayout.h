#pragma once
#include <cstdint>
#include <string>

namespace tabulex {

// The frame of a compound file (MS-CFB, major version 3: 512-byte sectors)
// that holds one stream under its root, as an XLS workbook needs. The
// stream's bytes come first, from the sector after the header, written as
// they are produced and padded to a whole sector; what follows them (the
// directory, the mini allocation table for a stream under 4096 bytes, the
// allocation table and its extension) and the header depend only on the
// stream's size, so the file is written in one pass and the header last.
class CompoundFileLayout {
 public:
  static constexpr std::uint64_t kSectorSize = 512;
  static constexpr std::uint64_t kMiniStreamCutoff = 4096;
  static constexpr std::uint64_t kMaxStreamSize = 0xFFFFFFFFull;  // version 3 keeps 32 bits

  // `streamName` in ASCII, at most 31 characters. Throws std::length_error
  // for a stream larger than kMaxStreamSize.
  CompoundFileLayout(const std::string& streamName, std::uint64_t streamSize);

  // The 512 bytes at offset 0.
  std::string header() const;
  // The bytes after the stream's padded sectors, to the end of the file.
  std::string afterStream() const;

 private:
  std::string directorySector() const;

  std::string name_;
  std::uint64_t size_;
  bool mini_;                   // the stream lives in the root's mini stream
  std::uint32_t dataSectors_;   // sectors holding the stream (or the mini stream)
  std::uint32_t miniSectors_;   // 64-byte sectors of the mini stream
  std::uint32_t directory_;     // sector of the directory
  std::uint32_t miniFat_;       // sector of the mini allocation table, if any
  std::uint32_t firstFat_;      // first allocation-table sector
  std::uint32_t fatSectors_;
  std::uint32_t difatSectors_;  // extension sectors for more than 109 table sectors
};

}  // namespace tabulex
