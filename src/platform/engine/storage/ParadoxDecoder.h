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
//
// Only the fields asked for are decoded. Their columns fall into groups that
// share no state (each column, its interner and its counts belong to one
// group; memo fields, which share the memo file, to the same one), so that
// the groups of one run can be decoded on different threads at once.
class ParadoxDecoder {
 public:
  // Decides which fields become columns (memo and formatted memo as text when
  // the .MB file can be read; binary fields as the text "(binario, N bytes)")
  // and adds them, with notes, to `table`; `wanted` (by the table's field
  // index; null for all) says which of them are decoded.
  ParadoxDecoder(const ParadoxHeader& header, CodePage& codePage, const MemoFile* memo, Table& table,
                 const std::vector<bool>* wanted = nullptr);

  // Splits the decoded fields into at most `ways` groups of about the same
  // work (one group until this is called); returns how many there are.
  int plan(int ways);
  int groups() const { return static_cast<int>(groups_.size()); }

  // Appends `count` records, in order, to the columns of `group`; `records`
  // points at each one. Every group must be given the same records.
  void decodeRecords(const std::uint8_t* const* records, int count, int group = 0);
  // Hands the columns to the table, with notes about values that could not
  // be read (read as null).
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
    bool sized = false;          // interner sized from the first records
  };

  void decodeAlpha(const Slot& slot, Column& column, const std::uint8_t* const* records, int count);
  void decodeMemo(Slot& slot, Column& column, const std::uint8_t* data);
  void decodeBcd(Slot& slot, Column& column, const std::uint8_t* data);
  void decodeBinary(Slot& slot, Column& column, const std::uint8_t* data);
  static void decodeFixed(const Slot& slot, Column& column, const std::uint8_t* data);
  void sizeInterner(Slot& slot);

  CodePage& codePage_;
  const MemoFile* memo_;
  Table& table_;
  std::vector<Slot> slots_;
  std::vector<std::vector<std::size_t>> groups_;  // slot indexes
  std::vector<std::shared_ptr<Column>> columns_;  // by field index; null when not decoded
  std::vector<TextInterner> interners_;  // one per column (unused for non-text)
  std::size_t records_ = 0;              // the table's record count
};

}  // namespace tabulex::engine
