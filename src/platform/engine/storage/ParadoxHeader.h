#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EngineError.h"

namespace tabulex::engine {

// A file that is not a Paradox table or whose bytes do not hold together:
// what a table caught halfway through a rewrite also looks like.
class TableFault : public EngineError {
 public:
  using EngineError::EngineError;
};

// Paradox field type codes as stored in the header.
enum class PxType : std::uint8_t {
  Alpha = 0x01, Date = 0x02, Short = 0x03, Long = 0x04, Currency = 0x05, Number = 0x06,
  Logical = 0x09, Memo = 0x0C, Blob = 0x0D, FmtMemo = 0x0E, Ole = 0x0F, Graphic = 0x10,
  Time = 0x14, Timestamp = 0x15, AutoInc = 0x16, Bcd = 0x17, Bytes = 0x18,
};

struct ParadoxField {
  std::string rawName;  // in the table's code page
  PxType type;
  int size = 0;         // bytes in the record
  int decimals = 0;     // BCD only
  int offset = 0;       // from the start of the record
};

// The validated header of a .DB file. Every number here has been checked
// against the file before it is used to index anything.
struct ParadoxHeader {
  int recordSize = 0;
  int headerSize = 0;
  int blockSize = 0;
  int fileVersion = 0;        // the raw version byte (3 .. 12)
  std::uint32_t numRecords = 0;
  int fileBlocks = 0;
  int firstBlock = 0;
  int codePage = 0;           // as declared; 0 when the header names none
  std::uint32_t encryption = 0;  // 0 when the table is not protected
  std::string rawTableName;
  std::vector<ParadoxField> fields;
};

// Parses and checks the header at the start of a file of `fileSize` bytes;
// `head` holds the file's first bytes, at least the header's declared size
// when the file has as many. Throws EngineError naming `path` and the fault.
ParadoxHeader parseParadoxHeader(std::string_view head, std::size_t fileSize, const std::string& path);
// The same over the whole file.
inline ParadoxHeader parseParadoxHeader(std::string_view file, const std::string& path) {
  return parseParadoxHeader(file, file.size(), path);
}

// The encryption word of a header's first bytes (0 for a plain table, or
// when the bytes are too few to tell).
std::uint32_t paradoxEncryption(std::string_view head);

// Throws TableFault "La tabla <path> está dañada: <fault>"
[[noreturn]] void throwDamaged(const std::string& path, const std::string& fault);

}  // namespace tabulex::engine
