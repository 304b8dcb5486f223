#include "ParadoxDecoder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include "Bytes.h"

namespace tabulex::engine {

using namespace bytes;

namespace {

// Paradox counts days from 1 January of year 1 (day 1); the engine from 1970.
constexpr std::int64_t kDaysTo1970 = 719163;
constexpr std::int64_t kMsPerDay = 86400000;

const char* paradoxTypeName(PxType type) {
  switch (type) {
    case PxType::Blob: return "binario";
    case PxType::FmtMemo: return "memo con formato";
    case PxType::Ole: return "OLE";
    case PxType::Graphic: return "gráfico";
    case PxType::Bytes: return "bytes";
    default: return "memo";
  }
}

DataType dataTypeOf(PxType type) {
  switch (type) {
    case PxType::Alpha:
    case PxType::Memo:
    case PxType::FmtMemo: return DataType::Text;
    case PxType::Date: return DataType::Date;
    case PxType::Short:
    case PxType::Long:
    case PxType::AutoInc: return DataType::Integer;
    case PxType::Currency:
    case PxType::Number:
    case PxType::Bcd: return DataType::Float;
    case PxType::Logical: return DataType::Logical;
    case PxType::Time: return DataType::Time;
    case PxType::Timestamp: return DataType::Timestamp;
    default: return DataType::Text;
  }
}

// Whole numbers are stored big-endian with the sign bit flipped; zero is null.
inline bool signedValue32(const std::uint8_t* p, std::int64_t& out) {
  const std::uint32_t raw = be32(p);
  if (raw == 0) return false;
  out = static_cast<std::int32_t>(raw ^ 0x80000000u);
  return true;
}

// Doubles: positive values have the sign bit flipped, negative ones every bit.
inline bool doubleValue(const std::uint8_t* p, double& out) {
  std::uint64_t raw = be64(p);
  if (raw == 0) return false;
  raw = (raw & 0x8000000000000000ull) ? raw ^ 0x8000000000000000ull : ~raw;
  out = std::bit_cast<double>(raw);
  return std::isfinite(out);
}

}  // namespace

ParadoxDecoder::ParadoxDecoder(const ParadoxHeader& header, CodePage& codePage, const MemoFile* memo, Table& table,
                               const std::vector<bool>* wanted)
    : codePage_(codePage), memo_(memo), table_(table), records_(header.numRecords) {
  for (const ParadoxField& f : header.fields) {
    const std::string name = codePage_.toUtf8(f.rawName);
    const bool memoText = f.type == PxType::Memo || f.type == PxType::FmtMemo;
    if (memoText && !memo_) {
      table_.noteParts.head.push_back("El campo \"" + name + "\" (" + paradoxTypeName(f.type) +
                                      ") se omite: no se puede leer el archivo de memos de " + table_.path +
                                      " (no existe).");
      continue;
    }
    FieldInfo info{name, dataTypeOf(f.type), f.type == PxType::Alpha ? f.size : 0};
    const std::size_t index = table_.fields.size();
    table_.fields.push_back(info);
    columns_.emplace_back();
    if (wanted && (index >= wanted->size() || !(*wanted)[index])) continue;
    columns_.back() = std::make_shared<Column>(info.type);
    columns_.back()->reserve(header.numRecords);
    const bool binary = f.type == PxType::Blob || f.type == PxType::Ole || f.type == PxType::Graphic || f.type == PxType::Bytes;
    const Slot::Cut cut = memoText || binary || f.type == PxType::Alpha ? Slot::Cut::Whole : Slot::Cut::ByRow;
    slots_.push_back(Slot{f.type, f.offset, f.size, f.decimals, index, name, memoText, cut});
  }
  table_.noteParts.perField.resize(table_.fields.size());
  plan(1);
}

namespace {

// Fewer rows than this per lane are not worth a dictionary merge.
constexpr std::size_t kRowsPerLane = 16384;

}  // namespace

int ParadoxDecoder::plan(int ways) {
  lanes_ = 1;
  if (ways > 1 && !slots_.empty())
    lanes_ = static_cast<int>(std::clamp<std::size_t>(records_ / kRowsPerLane, 1, static_cast<std::size_t>(ways)));
  laneSlots_.clear();
  laneSlots_.resize(static_cast<std::size_t>(lanes_));
  for (auto& lane : laneSlots_) lane.resize(slots_.size());
  return lanes_;
}

namespace {

// Alpha text runs to the first zero byte or fills the field. Most fields
// are short: their zero byte is found a word at a time, within the field,
// without a call.
inline std::string_view alphaText(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  if (size > 32) {
    const void* nul = std::memchr(data, 0, size);
    return std::string_view(text, nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) : size);
  }
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + at, 8);
    // A zero byte leaves its high bit set here (the lowest such byte is exact).
    const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
    if (zeros != 0) {
      if constexpr (std::endian::native == std::endian::little) return std::string_view(text, at + std::countr_zero(zeros) / 8);
      else break;
    }
  }
  while (at < size && data[at] != 0) ++at;
  return std::string_view(text, at);
}

// Records looked at to tell a field of many texts from one of few.
constexpr std::size_t kSurvey = 256;

}  // namespace

// A text field whose first records hold more than a quarter of different
// texts is cut by text; the other text fields go whole to the lanes in turn,
// after lane 0, which has the memo fields.
void ParadoxDecoder::chooseCuts(const std::uint8_t* const* records, std::size_t count) {
  std::size_t turn = 1;
  std::vector<std::uint32_t> hashes;
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    Slot& slot = slots_[s];
    if (slot.type != PxType::Alpha) continue;
    if (slot.ascending) {
      slot.lane = turn++ % static_cast<std::size_t>(lanes_);
      continue;
    }
    hashes.clear();
    for (std::size_t i = 0; i < std::min(count, kSurvey); ++i)
      hashes.push_back(TextInterner::hashOf(alphaText(records[i] + slot.offset, static_cast<std::size_t>(slot.size))));
    std::sort(hashes.begin(), hashes.end());
    const auto distinct = static_cast<std::size_t>(std::unique(hashes.begin(), hashes.end()) - hashes.begin());
    if (distinct * 4 > hashes.size() && hashes.size() == kSurvey) {
      slot.cut = Slot::Cut::ByText;
      cutsText_ = true;
      pending_[s].resize(static_cast<std::size_t>(lanes_ * lanes_));
    } else {
      slot.lane = turn++ % static_cast<std::size_t>(lanes_);
    }
  }
}

// A text field whose first kSurvey records hold texts in ascending byte
// order, none empty, is likely a key kept in order.
void ParadoxDecoder::findAscending(const std::uint8_t* const* records, std::size_t count) {
  if (count < kSurvey) return;
  for (Slot& slot : slots_) {
    if (slot.type != PxType::Alpha) continue;
    const auto size = static_cast<std::size_t>(slot.size);
    std::string_view previous;
    bool ascending = true;
    for (std::size_t i = 0; i < kSurvey && ascending; ++i) {
      const std::string_view text = alphaText(records[i] + slot.offset, size);
      ascending = !text.empty() && (i == 0 || !(text < previous));
      previous = text;
    }
    slot.ascending = ascending;
  }
}

void ParadoxDecoder::beginBatch(const std::uint8_t* const* records, std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max() - rows_)
    throw std::length_error("ParadoxDecoder: demasiados registros");
  if (batches_.empty()) {
    findAscending(records, count);
    if (lanes_ > 1) {
      pending_.assign(slots_.size(), {});
      chooseCuts(records, count);
    }
    for (std::size_t s = 0; s < slots_.size(); ++s) laneSlots_[slots_[s].lane][s].ascending = slots_[s].ascending;
  }
  for (const Slot& slot : slots_) columns_[slot.column]->extend(count);
  for (auto& lists : pending_)
    for (auto& list : lists) list.clear();
  batches_.emplace_back(rows_, count);
  rows_ += count;
}

namespace {


// Texts hashed and prefetched together before any is looked up, so that
// the cache misses of their lookups overlap.
constexpr std::size_t kTextBatch = 256;
// Records read before text columns are sized from what they have shown.
constexpr std::size_t kSizingRun = 256;
// Records decoded field by field before the next field: small enough for
// their bytes to stay in the processor's cache.
constexpr std::size_t kRun = 512;

const std::uint32_t kEmptyHash = TextInterner::hashOf(std::string_view());

}  // namespace

// Null texts point at the dictionary's empty entry, made when first needed.
std::uint32_t ParadoxDecoder::nullCode(LaneSlot& lane, std::uint32_t row) {
  if (lane.nullCode == TextInterner::kNone)
    lane.nullCode = lane.interner.intern(std::string_view(), kEmptyHash, codePage_, row);
  return lane.nullCode;
}

// Codes the run's texts while each is the one before or above it; returns
// how many it took. The first that is not ends the field's ascending order
// for good.
std::size_t ParadoxDecoder::appendAscending(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run) {
  TextInterner& interner = lane.interner;
  const std::size_t size = static_cast<std::size_t>(slot.size);
  std::string_view last = interner.lastRaw();  // empty before the first: every text is above it
  for (std::size_t i = 0; i < run.count; ++i) {
    const std::string_view text = alphaText(run.records[i] + slot.offset, size);
    const std::uint32_t row = run.row + static_cast<std::uint32_t>(i);
    if (!text.empty() && text == last) {
      cells.codes[row] = static_cast<std::uint32_t>(interner.size() - 1);
    } else if (!text.empty() && last < text) {
      cells.codes[row] = interner.append(text, codePage_, row);
      last = interner.lastRaw();
    } else {
      lane.ascending = false;
      return i;
    }
    cells.nulls[row] = 0;
  }
  return run.count;
}

void ParadoxDecoder::decodeAlpha(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run) {
  TextInterner& interner = lane.interner;
  const std::size_t size = static_cast<std::size_t>(slot.size);
  const std::size_t start = lane.ascending ? appendAscending(slot, lane, cells, run) : 0;
  std::string_view texts[kTextBatch];
  std::uint32_t hashes[kTextBatch];
  for (std::size_t first = start; first < run.count; first += kTextBatch) {
    const std::size_t n = std::min(kTextBatch, run.count - first);
    for (std::size_t i = 0; i < n; ++i) {
      texts[i] = alphaText(run.records[first + i] + slot.offset, size);
      hashes[i] = TextInterner::hashOf(texts[i]);
      interner.prefetchSlot(hashes[i]);
    }
    for (std::size_t i = 0; i < n; ++i)
      if (!texts[i].empty()) interner.prefetchEntry(hashes[i]);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t row = run.row + static_cast<std::uint32_t>(first + i);
      cells.nulls[row] = texts[i].empty();
      cells.codes[row] = texts[i].empty() ? nullCode(lane, row) : interner.intern(texts[i], hashes[i], codePage_, row);
    }
  }
}

// Hands each text of the run to the lane its hash falls to (the hash's high
// bits; its low bits pick the slot in that lane's table).
void ParadoxDecoder::sortAlpha(const Slot& slot, std::size_t s, const Run& run, std::size_t laneIndex,
                               std::size_t batchAt) {
  const std::size_t size = static_cast<std::size_t>(slot.size);
  const auto ways = static_cast<std::uint64_t>(lanes_);
  std::vector<Pending>* lists = pending_[s].data() + laneIndex * ways;
  for (std::size_t i = 0; i < run.count; ++i) {
    const std::string_view text = alphaText(run.records[i] + slot.offset, size);
    const std::uint32_t hash = TextInterner::hashOf(text);
    lists[(hash * ways) >> 32].push_back(
        Pending{static_cast<std::uint32_t>(batchAt + i), hash, static_cast<std::uint32_t>(text.size()), 0});
  }
}

void ParadoxDecoder::internLane(const std::uint8_t* const* records, int lane) {
  const auto k = static_cast<std::size_t>(lane);
  const auto ways = static_cast<std::size_t>(lanes_);
  const std::uint32_t batchRow = static_cast<std::uint32_t>(batches_.back().first);
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    if (slot.cut != Slot::Cut::ByText) continue;
    LaneSlot& state = laneSlots_[k][s];
    TextInterner& interner = state.interner;
    // The row ranges in order, so that codes come in the order of first rows.
    for (std::size_t from = 0; from < ways; ++from) {
      std::vector<Pending>& list = pending_[s][from * ways + k];
      Pending* items = list.data();
      const std::size_t n = list.size();
      // Each lookup's slot is loaded kSlotAhead texts before it, its entry kEntryAhead before.
      constexpr std::size_t kSlotAhead = 24;
      constexpr std::size_t kEntryAhead = 12;
      for (std::size_t i = 0; i < std::min(n, kSlotAhead); ++i) interner.prefetchSlot(items[i].hash);
      for (std::size_t i = 0; i < n; ++i) {
        if (i + kSlotAhead < n) interner.prefetchSlot(items[i + kSlotAhead].hash);
        if (i + kEntryAhead < n && items[i + kEntryAhead].size != 0) interner.prefetchEntry(items[i + kEntryAhead].hash);
        const std::uint32_t row = batchRow + items[i].at;
        items[i].code =
            items[i].size == 0
                ? nullCode(state, row)
                : interner.intern(std::string_view(reinterpret_cast<const char*>(records[items[i].at] + slot.offset),
                                                   items[i].size),
                                  items[i].hash, codePage_, row);
        if (!state.sized && ++state.decoded >= kSizingRun) sizeInterner(slot, state);
      }
    }
  }
}

void ParadoxDecoder::numberBatch() {
  struct Head {
    const std::uint32_t* rows;  // first rows of the lane's new texts
    std::string* texts;
    std::size_t size;
    std::size_t next;
    std::uint32_t* codes;  // the column's code of each
  };
  std::vector<Head> heads(static_cast<std::size_t>(lanes_));
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    if (slots_[s].cut != Slot::Cut::ByText) continue;
    Column& column = *columns_[slots_[s].column];
    for (std::size_t l = 0; l < heads.size(); ++l) {
      LaneSlot& lane = laneSlots_[l][s];
      TextInterner& interner = lane.interner;
      lane.codes.resize(interner.size());
      heads[l] = Head{interner.firstRows().data(), interner.texts().data(), interner.texts().size(), 0,
                      lane.codes.data() + interner.base()};
    }
    const auto take = [&](Head& head) {
      head.codes[head.next] = column.addToDictionary(std::move(head.texts[head.next]));
      ++head.next;
    };
    if (heads.size() == 2) {
      Head& a = heads[0];
      Head& b = heads[1];
      while (a.next < a.size && b.next < b.size) take(a.rows[a.next] < b.rows[b.next] ? a : b);
    }
    for (;;) {
      Head* pick = nullptr;
      for (Head& head : heads)
        if (head.next < head.size && (!pick || head.rows[head.next] < pick->rows[pick->next])) pick = &head;
      if (!pick) break;
      take(*pick);
    }
    for (std::size_t l = 0; l < heads.size(); ++l) laneSlots_[l][s].interner.forgetTexts();
  }
}

void ParadoxDecoder::placeLane(int lane) {
  const auto l = static_cast<std::size_t>(lane);
  const auto ways = static_cast<std::size_t>(lanes_);
  const std::size_t batchRow = batches_.back().first;
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    if (slots_[s].cut != Slot::Cut::ByText) continue;
    const Column::Cells cells = columns_[slots_[s].column]->cells();
    for (std::size_t k = 0; k < ways; ++k) {
      const std::uint32_t nullCode = laneSlots_[k][s].nullCode;
      const std::uint32_t* codes = laneSlots_[k][s].codes.data();
      for (const Pending& item : pending_[s][l * ways + k]) {
        cells.codes[batchRow + item.at] = codes[item.code];
        cells.nulls[batchRow + item.at] = item.code == nullCode;
      }
    }
  }
}

void ParadoxDecoder::decodeMemo(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run) {
  const int leader = slot.size - 10;
  for (std::size_t i = 0; i < run.count; ++i) {
    const std::uint32_t row = run.row + static_cast<std::uint32_t>(i);
    const std::uint8_t* data = run.records[i] + slot.offset;
    const std::uint8_t* reference = data + leader;
    const std::uint32_t size = le32(reference + 4);
    std::string_view text;
    if (size == 0) {
    } else if (size <= static_cast<std::uint32_t>(leader)) {
      text = std::string_view(reinterpret_cast<const char*>(data), size);
    } else if (auto blob = memo_->blob(reference, size)) {
      text = *blob;
    } else {
      ++lane.unreadable;
    }
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    cells.nulls[row] = text.empty();
    cells.codes[row] = text.empty() ? nullCode(lane, row) : lane.interner.intern(text, codePage_, row);
  }
}

// 17 bytes: sign (0x80 = positive) and decimals in the first byte, then 32
// digits in nibbles, complemented when negative: 32 - decimals whole digits,
// then the decimals. Writers fill the decimal places a value does not reach
// with any nibble, so the fraction ends at the first nibble above 9 and what
// follows is ignored; such a nibble among the whole digits is a fault.
void ParadoxDecoder::decodeBcd(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run) {
  for (std::size_t r = 0; r < run.count; ++r) {
    const std::uint32_t row = run.row + static_cast<std::uint32_t>(r);
    const std::uint8_t* data = run.records[r] + slot.offset;
    bool allZero = true;
    for (int i = 0; i < 17; ++i)
      if (data[i]) { allZero = false; break; }
    cells.nulls[row] = 1;
    cells.floats[row] = 0.0;
    if (allZero) continue;
    const bool positive = data[0] & 0x80;
    const int decimals = data[0] & 0x3F;
    char text[40];
    int n = 0;
    if (!positive) text[n++] = '-';
    bool valid = decimals == slot.decimals;
    const int point = 32 - decimals;
    if (point == 0) text[n++] = '0';
    for (int i = 0; i < 32 && valid; ++i) {
      int digit = (i % 2 == 0) ? data[1 + i / 2] >> 4 : data[1 + i / 2] & 0x0F;
      if (!positive) digit = 0x0F - digit;
      if (digit > 9) {
        if (i < point) valid = false;
        break;
      }
      if (i == point) text[n++] = '.';
      text[n++] = static_cast<char>('0' + digit);
    }
    double value = 0;
    if (!valid || std::from_chars(text, text + n, value).ec != std::errc()) {
      ++lane.unreadable;
      continue;
    }
    cells.nulls[row] = 0;
    cells.floats[row] = value;
  }
}

// Binary data is not shown; the cell says what is there: "(binario, 120 bytes)".
void ParadoxDecoder::decodeBinary(const Slot& slot, LaneSlot& lane, Column::Cells cells, const Run& run) {
  for (std::size_t r = 0; r < run.count; ++r) {
    const std::uint32_t row = run.row + static_cast<std::uint32_t>(r);
    const std::uint8_t* data = run.records[r] + slot.offset;
    std::uint64_t size = 0;
    if (slot.type == PxType::Bytes) {
      for (int i = 0; i < slot.size; ++i)
        if (data[i]) { size = static_cast<std::uint64_t>(slot.size); break; }
    } else {
      size = le32(data + slot.size - 10 + 4);
    }
    cells.nulls[row] = size == 0;
    if (size == 0) {
      cells.codes[row] = nullCode(lane, row);
      continue;
    }
    const std::string text = "(binario, " + std::to_string(size) + " bytes)";
    cells.codes[row] = lane.interner.intern(text, codePage_, row);
  }
}

// A column whose first run is mostly new texts (names, registration numbers)
// will likely keep that share: its table is sized for it once.
void ParadoxDecoder::sizeInterner(const Slot& slot, LaneSlot& lane) {
  lane.sized = true;
  if (slot.type != PxType::Alpha) return;
  const std::size_t expected = slot.cut == Slot::Cut::ByText ? records_ / static_cast<std::size_t>(lanes_) : records_;
  const std::size_t distinct = lane.interner.size();
  if (distinct * 2 <= lane.decoded) return;
  if (lane.ascending) {
    // A key: room for every row left being new, which it most likely is
    // (a guess short by a few texts would double the store).
    const std::size_t left = records_ - std::min(records_, lane.decoded);
    lane.interner.reserveStore(left, lane.interner.lastRaw().size());
    lane.interner.reserveTexts(left);
  } else {
    lane.interner.reserve(std::min(expected, distinct * expected / lane.decoded));
  }
}

void ParadoxDecoder::decodeLane(const std::uint8_t* const* records, std::size_t count, int lane) {
  const auto l = static_cast<std::size_t>(lane);
  const auto ways = static_cast<std::size_t>(lanes_);
  const std::size_t from = count * l / ways;
  const std::size_t to = count * (l + 1) / ways;
  const std::size_t batchRow = batches_.back().first;
  std::vector<LaneSlot>& mine = laneSlots_[l];
  for (std::size_t first = 0; first < count; first += kRun) {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      const Slot& slot = slots_[s];
      // A whole field, every row on its lane; the rest, this lane's range.
      std::size_t begin = first;
      std::size_t end = std::min(count, first + kRun);
      if (slot.cut == Slot::Cut::Whole) {
        if (slot.lane != l) continue;
      } else {
        begin = std::max(begin, from);
        end = std::min(end, to);
        if (begin >= end) continue;
      }
      const Run run{records + begin, end - begin, static_cast<std::uint32_t>(batchRow + begin)};
      LaneSlot& state = mine[s];
      const Column::Cells cells = columns_[slot.column]->cells();
      switch (slot.type) {
        case PxType::Alpha:
          if (slot.cut == Slot::Cut::ByText) {
            sortAlpha(slot, s, run, l, begin);
            continue;
          }
          decodeAlpha(slot, state, cells, run);
          break;
        case PxType::Memo:
        case PxType::FmtMemo: decodeMemo(slot, state, cells, run); break;
        case PxType::Blob:
        case PxType::Ole:
        case PxType::Graphic:
        case PxType::Bytes: decodeBinary(slot, state, cells, run); break;
        case PxType::Bcd: decodeBcd(slot, state, cells, run); break;
        default: decodeFixed(slot, cells, run); break;
      }
      state.decoded += run.count;
      if (!state.sized && state.decoded >= kSizingRun) sizeInterner(slot, state);
    }
  }
}

void ParadoxDecoder::decodeFixed(const Slot& slot, Column::Cells cells, const Run& run) {
  for (std::size_t r = 0; r < run.count; ++r) {
    const std::uint32_t row = run.row + static_cast<std::uint32_t>(r);
    const std::uint8_t* data = run.records[r] + slot.offset;
    std::int64_t whole = 0;
    double real = 0;
    bool null = true;
    switch (slot.type) {
      case PxType::Date:
        null = !(signedValue32(data, whole) && dateInRange(whole - kDaysTo1970));
        whole -= kDaysTo1970;
        break;
      case PxType::Short: {
        const std::uint16_t raw = be16(data);
        null = raw == 0;
        whole = static_cast<std::int16_t>(raw ^ 0x8000u);
        break;
      }
      case PxType::Long:
      case PxType::AutoInc:
      case PxType::Time:
        null = !signedValue32(data, whole);
        break;
      case PxType::Number:
      case PxType::Currency:
        null = !doubleValue(data, real);
        cells.nulls[row] = null;
        cells.floats[row] = null ? 0.0 : real;
        continue;
      case PxType::Timestamp:
        null = !(doubleValue(data, real) && std::fabs(real) < 1e17);
        if (!null) whole = std::llround(real) - kDaysTo1970 * kMsPerDay;
        break;
      case PxType::Logical:
        null = data[0] == 0;
        whole = (data[0] & 0x7F) != 0 ? 1 : 0;
        break;
      default: break;
    }
    cells.nulls[row] = null;
    cells.ints[row] = null ? 0 : whole;
  }
}

void ParadoxDecoder::finishText(std::size_t s) {
  const Slot& slot = slots_[s];
  Column& column = *columns_[slot.column];
  if (slot.cut != Slot::Cut::ByText) {
    LaneSlot& only = laneSlots_[slot.lane][s];
    column.setDictionary(std::move(only.interner.texts()), only.nullCode);
    return;
  }
  // The dictionary was built batch by batch; null rows point at the empty text.
  for (const auto& lane : laneSlots_)
    if (lane[s].nullCode != TextInterner::kNone) column.setNullCode(lane[s].codes[lane[s].nullCode]);
}

void ParadoxDecoder::finish() {
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    std::size_t unreadable = 0;
    for (const auto& lane : laneSlots_) unreadable += lane[s].unreadable;
    if (unreadable == 0) continue;
    const std::string where = slot.memo && memo_ ? " (archivo " + memo_->path() + ")" : "";
    table_.noteParts.perField[slot.column] = std::to_string(unreadable) + " valores del campo \"" + slot.name +
                                             "\" no se pudieron leer" + where + " y quedan vacíos.";
  }
  std::vector<std::size_t> texts;
  for (std::size_t s = 0; s < slots_.size(); ++s)
    if (columns_[slots_[s].column]->type() == DataType::Text) texts.push_back(s);
  for (const std::size_t s : texts) finishText(s);
  laneSlots_.clear();
  table_.columns.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) table_.columns.set(i, std::move(columns_[i]));
}

}  // namespace tabulex::engine
