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
// Records come in batches of a few thousand (across blocks) and are decoded
// by lanes that may run on different threads at once, in runs of a few
// hundred records one field at a time, so each column is filled in one
// stretch and the text lookups of a run are prefetched ahead.
//
// Each lane decodes the fixed-size fields of its own row range. A text field
// whose first records are mostly different texts (names, registration
// numbers), the costly kind, is cut by text, in three steps per batch: each
// lane sorts the texts of its row range by the lane their hash falls to;
// each lane interns its own texts (so a text is converted to UTF-8 once, by
// one lane, and no lane waits on another's table); the batch's new texts of
// all lanes get their codes in the order of the row where each was first
// met, which gives exactly the codes one pass over all rows would have; each
// lane puts the codes of its row range in place. Other text fields (few
// distinct texts, cheap to intern) are decoded whole by one lane each.
// So is a text field whose first records are in ascending order (a keyed
// table's key, or the field its rows are sorted on): while the order holds,
// a text is either the one before, whose code it takes, or new, and is added
// without a lookup; the first text out of order turns the field back to
// ordinary interning. Either way a table reads the same on one processor or many.
class ParadoxDecoder {
 public:
  // Decides which fields become columns (memo and formatted memo as text when
  // the .MB file can be read; binary fields as the text "(binario, N bytes)")
  // and adds them, with notes, to `table`; `wanted` (by the table's field
  // index; null for all) says which of them are decoded.
  ParadoxDecoder(const ParadoxHeader& header, CodePage& codePage, const MemoFile* memo, Table& table,
                 const std::vector<bool>* wanted = nullptr);

  // Splits each batch into at most `ways` lanes (one until this is called;
  // small tables keep one); returns how many there are.
  int plan(int ways);
  int lanes() const { return lanes_; }

  // Opens the next batch: adds the rows of its `count` records to the
  // columns. The first batch also decides which text fields are cut by text.
  void beginBatch(const std::uint8_t* const* records, std::size_t count);
  // Whether batches need internLane and placeLane.
  bool cutsText() const { return cutsText_; }
  // Decodes lane `lane`'s share of the open batch; `records` points at each
  // of its `count` records. Memo and binary fields (memos read through the
  // one memo file) are decoded whole by lane 0. With one lane, that is all.
  void decodeLane(const std::uint8_t* const* records, std::size_t count, int lane);
  // When cutsText(), once every lane has decoded the batch: interns the
  // texts that fall to lane `lane`...
  void internLane(const std::uint8_t* const* records, int lane);
  // ... then, on one thread, gives the batch's new texts their codes...
  void numberBatch();
  // ... and puts the codes of lane `lane`'s row range in place.
  void placeLane(int lane);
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
    std::string name;  // UTF-8, for notes
    bool memo = false;
    enum class Cut { Whole, ByRow, ByText } cut = Cut::Whole;
    std::size_t lane = 0;  // the lane that decodes a whole field
    bool ascending = false;  // its first records' texts were in ascending order
  };
  // What one lane keeps of one field.
  struct LaneSlot {
    TextInterner interner;
    std::uint32_t nullCode = TextInterner::kNone;  // the lane's code of the empty text
    std::size_t unreadable = 0;  // values read as null because they did not hold
    std::size_t decoded = 0;  // rows this lane has given a value
    bool sized = false;       // interner sized from the first records
    bool ascending = false;   // every text so far came in ascending order
    std::vector<std::uint32_t> codes;  // a field cut by text: the column's code of each of the lane's codes
  };
  // A text of the batch on its way to the lane that interns it.
  struct Pending {
    std::uint32_t at;    // its record in the batch
    std::uint32_t hash;
    std::uint32_t size;  // of its raw bytes
    std::uint32_t code;  // the interning lane's code
  };
  struct Run {
    const std::uint8_t* const* records;  // the run's first record
    std::size_t count;
    std::uint32_t row;  // the table row of the first
  };

  void decodeAlpha(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run);
  void sortAlpha(const Slot& slot, std::size_t s, const Run& run, std::size_t laneIndex, std::size_t batchAt);
  void chooseCuts(const std::uint8_t* const* records, std::size_t count);
  void findAscending(const std::uint8_t* const* records, std::size_t count);
  std::size_t appendAscending(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run);
  void decodeMemo(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run);
  void decodeBcd(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run);
  void decodeBinary(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run);
  static void decodeFixed(const Slot& slot, Column::Cells cells, const Run& run);
  void sizeInterner(const Slot& slot, LaneSlot& lane);
  std::uint32_t nullCode(LaneSlot& lane, std::uint32_t row);
  // Gives the text column of `s` its dictionary (or, cut by text, its null code).
  void finishText(std::size_t s);

  CodePage& codePage_;
  const MemoFile* memo_;
  Table& table_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<Column>> columns_;  // by field index; null when not decoded
  int lanes_ = 1;
  std::vector<std::vector<LaneSlot>> laneSlots_;  // [lane][slot]
  // [slot][range lane * lanes + interning lane]: the texts of a row range, by the lane that interns them.
  std::vector<std::vector<std::vector<Pending>>> pending_;
  std::vector<std::pair<std::size_t, std::size_t>> batches_;  // first row, count
  bool cutsText_ = false;
  std::size_t rows_ = 0;     // rows added so far
  std::size_t records_ = 0;  // the table's record count
};

}  // namespace tabulex::engine
