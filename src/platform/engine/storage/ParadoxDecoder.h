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

// Turns Paradox records into the table's columns, one field at a time, with
// no object per row. Text is interned per column on its raw bytes, so each
// distinct text is converted to UTF-8 once.
class ParadoxDecoder {
 public:
  // Decides which fields become columns (memo as text when its .MB file can
  // be read; binary fields skipped) and adds them, with notes, to `table`.
  ParadoxDecoder(const ParadoxHeader& header, CodePage& codePage, const MemoFile* memo, Table& table);

  void decodeRecord(const std::uint8_t* record);
  // Hints the text lookups of a record that decodeRecord will see shortly.
  void prefetch(const std::uint8_t* record) const;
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

  static std::string_view alphaText(const Slot& slot, const std::uint8_t* record);
  void appendText(Slot& slot, Column& column, std::string_view raw);
  void decodeMemo(Slot& slot, Column& column, const std::uint8_t* data);
  void decodeBcd(Slot& slot, Column& column, const std::uint8_t* data);

  CodePage& codePage_;
  const MemoFile* memo_;
  Table& table_;
  std::vector<Slot> slots_;
  std::vector<TextInterner> interners_;  // one per column (unused for non-text)
};

}  // namespace tabulex::engine
