#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "MemoFile.h"
#include "ParadoxHeader.h"
#include "Table.h"
#include "TextInterner.h"

namespace tabulex::engine {

// Turns Paradox records into the table's columns with no object per row.
// Records come in runs of a few hundred (across blocks), decoded one field
// at a time over the whole run, so each column is appended in one stretch
// and the text lookups of a run are prefetched ahead. Text is interned per column on its raw bytes, so each
// distinct text is converted to UTF-8 once.
class ParadoxDecoder {
 public:
  // Decides which fields become columns (memo and formatted memo as text when
  // the .MB file can be read; binary fields as the text "(binario, N bytes)") and adds them, with notes, to `table`.
  ParadoxDecoder(const ParadoxHeader& header, CodePage& codePage, const MemoFile* memo, Table& table);

  // Appends `count` records, in order; `records` points at each one. Runs of
  // a few hundred records (across blocks) let text lookups overlap.
  void decodeRecords(const std::uint8_t* const* records, int count);
  // Adds notes about values that could not be read (read as null).
  void finish();

 private:
  struct Slot {
    PxType type;
    int offset;
    int size;
    int decimals;
    std::size_t column;
    std::string name;          // UTF-8, for notes
    std::size_t unreadable = 0;  // values read as null because they did not hold
  };

  void decodeAlpha(const Slot& slot, Column& column, const std::uint8_t* const* records, int count);
  void decodeMemo(Slot& slot, Column& column, const std::uint8_t* data);
  void decodeBcd(Slot& slot, Column& column, const std::uint8_t* data);
  void decodeBinary(Slot& slot, Column& column, const std::uint8_t* data);
  static void decodeFixed(const Slot& slot, Column& column, const std::uint8_t* data);
  void sizeInterners();

  CodePage& codePage_;
  const MemoFile* memo_;
  Table& table_;
  std::vector<Slot> slots_;
  std::vector<TextInterner> interners_;  // one per column (unused for non-text)
  std::size_t records_ = 0;              // the table's record count
  bool sized_ = false;                   // interners sized from the first run
};

}  // namespace tabulex::engine
