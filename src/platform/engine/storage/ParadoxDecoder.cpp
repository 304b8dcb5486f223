#include "ParadoxDecoder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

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
    slots_.push_back(Slot{f.type, f.offset, f.size, f.decimals, index, name});
  }
  interners_.resize(table_.fields.size());
  table_.noteParts.perField.resize(table_.fields.size());
  plan(1);
}

namespace {

// Rough work per record of decoding a field, to balance the groups.
int workOf(PxType type, int size) {
  switch (type) {
    case PxType::Alpha: return 6 + size / 8;
    case PxType::Memo:
    case PxType::FmtMemo: return 12 + size / 8;
    case PxType::Bcd: return 6;
    case PxType::Blob:
    case PxType::Ole:
    case PxType::Graphic:
    case PxType::Bytes: return 4;
    default: return 1;
  }
}

}  // namespace

int ParadoxDecoder::plan(int ways) {
  groups_.assign(1, {});
  ways = std::max(1, ways);
  // Memo fields read through the one memo file: they stay together.
  std::vector<std::pair<int, std::vector<std::size_t>>> units;
  std::vector<std::size_t> memoSlots;
  int memoWork = 0;
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    const Slot& slot = slots_[s];
    if (slot.type == PxType::Memo || slot.type == PxType::FmtMemo) {
      memoSlots.push_back(s);
      memoWork += workOf(slot.type, slot.size);
    } else {
      units.push_back({workOf(slot.type, slot.size), {s}});
    }
  }
  if (!memoSlots.empty()) units.push_back({memoWork, memoSlots});
  if (units.empty()) return 1;
  // The heaviest first, each to the lightest group so far.
  std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(ways), units.size());
  groups_.assign(count, {});
  std::vector<int> load(count, 0);
  for (const auto& unit : units) {
    const std::size_t g = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    load[g] += unit.first;
    groups_[g].insert(groups_[g].end(), unit.second.begin(), unit.second.end());
  }
  for (auto& group : groups_) std::sort(group.begin(), group.end());
  return static_cast<int>(groups_.size());
}

namespace {

// Alpha text runs to the first zero byte or fills the field.
inline std::string_view alphaText(const std::uint8_t* data, std::size_t size) {
  const void* nul = std::memchr(data, 0, size);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) : size;
  return std::string_view(reinterpret_cast<const char*>(data), length);
}

// Texts hashed and prefetched together before any is looked up, so that
// the cache misses of their lookups overlap.
constexpr int kTextBatch = 256;
// Records read before text columns are sized from what they have shown.
constexpr std::size_t kSizingRun = 256;

}  // namespace

void ParadoxDecoder::decodeAlpha(const Slot& slot, Column& column, const std::uint8_t* const* records, int count) {
  TextInterner& interner = interners_[slot.column];
  const std::size_t size = static_cast<std::size_t>(slot.size);
  std::string_view texts[kTextBatch];
  std::uint32_t hashes[kTextBatch];
  for (int first = 0; first < count; first += kTextBatch) {
    const int n = std::min(kTextBatch, count - first);
    for (int i = 0; i < n; ++i) {
      texts[i] = alphaText(records[first + i] + slot.offset, size);
      hashes[i] = TextInterner::hashOf(texts[i]);
      interner.prefetchSlot(hashes[i]);
    }
    for (int i = 0; i < n; ++i)
      if (!texts[i].empty()) interner.prefetchEntry(hashes[i]);
    for (int i = 0; i < n; ++i) {
      if (texts[i].empty()) column.appendNull();
      else column.appendCode(interner.intern(texts[i], hashes[i], column, codePage_));
    }
  }
}

void ParadoxDecoder::decodeMemo(Slot& slot, Column& column, const std::uint8_t* data) {
  const int leader = slot.size - 10;
  const std::uint8_t* reference = data + leader;
  const std::uint32_t size = le32(reference + 4);
  std::string_view text;
  if (size == 0) {
    column.appendNull();
    return;
  }
  if (size <= static_cast<std::uint32_t>(leader)) {
    text = std::string_view(reinterpret_cast<const char*>(data), size);
  } else if (auto blob = memo_->blob(reference, size)) {
    text = *blob;
  } else {
    ++slot.unreadable;
    column.appendNull();
    return;
  }
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  if (text.empty()) column.appendNull();
  else column.appendCode(interners_[slot.column].intern(text, column, codePage_));
}

// 17 bytes: sign (0x80 = positive) and decimals in the first byte, then 32
// digits in nibbles, complemented when negative: 32 - decimals whole digits,
// then the decimals. Writers fill the decimal places a value does not reach
// with any nibble, so the fraction ends at the first nibble above 9 and what
// follows is ignored; such a nibble among the whole digits is a fault.
void ParadoxDecoder::decodeBcd(Slot& slot, Column& column, const std::uint8_t* data) {
  bool allZero = true;
  for (int i = 0; i < 17; ++i)
    if (data[i]) { allZero = false; break; }
  if (allZero) {
    column.appendNull();
    return;
  }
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
    ++slot.unreadable;
    column.appendNull();
    return;
  }
  column.appendFloat(value);
}

// Binary data is not shown; the cell says what is there: "(binario, 120 bytes)".
void ParadoxDecoder::decodeBinary(Slot& slot, Column& column, const std::uint8_t* data) {
  std::uint64_t size = 0;
  if (slot.type == PxType::Bytes) {
    for (int i = 0; i < slot.size; ++i)
      if (data[i]) { size = static_cast<std::uint64_t>(slot.size); break; }
  } else {
    size = le32(data + slot.size - 10 + 4);
  }
  if (size == 0) {
    column.appendNull();
    return;
  }
  const std::string text = "(binario, " + std::to_string(size) + " bytes)";
  column.appendCode(interners_[slot.column].intern(text, column, codePage_));
}

// A column whose first run is mostly new texts (names, registration numbers)
// will likely keep that share: its table is sized for it once.
void ParadoxDecoder::sizeInterner(Slot& slot) {
  slot.sized = true;
  if (slot.type != PxType::Alpha) return;
  const Column& column = *columns_[slot.column];
  const std::size_t decoded = column.size();
  const std::size_t distinct = column.dictionary().size();
  if (distinct * 2 > decoded) interners_[slot.column].reserve(std::min(records_, distinct * records_ / decoded));
}

void ParadoxDecoder::decodeRecords(const std::uint8_t* const* records, int count, int group) {
  for (const std::size_t s : groups_[static_cast<std::size_t>(group)]) {
    Slot& slot = slots_[s];
    Column& column = *columns_[slot.column];
    const auto offset = static_cast<std::size_t>(slot.offset);
    switch (slot.type) {
      case PxType::Alpha: decodeAlpha(slot, column, records, count); break;
      case PxType::Memo:
      case PxType::FmtMemo:
        for (int i = 0; i < count; ++i) decodeMemo(slot, column, records[i] + offset);
        break;
      case PxType::Blob:
      case PxType::Ole:
      case PxType::Graphic:
      case PxType::Bytes:
        for (int i = 0; i < count; ++i) decodeBinary(slot, column, records[i] + offset);
        break;
      case PxType::Bcd:
        for (int i = 0; i < count; ++i) decodeBcd(slot, column, records[i] + offset);
        break;
      default:
        for (int i = 0; i < count; ++i) decodeFixed(slot, column, records[i] + offset);
        break;
    }
    if (!slot.sized && column.size() >= kSizingRun) sizeInterner(slot);
  }
}

void ParadoxDecoder::decodeFixed(const Slot& slot, Column& column, const std::uint8_t* data) {
  std::int64_t whole = 0;
  double real = 0;
  switch (slot.type) {
    case PxType::Date:
      if (signedValue32(data, whole) && dateInRange(whole - kDaysTo1970)) column.appendInt(whole - kDaysTo1970);
      else column.appendNull();
      break;
    case PxType::Short: {
      const std::uint16_t raw = be16(data);
      if (raw == 0) column.appendNull();
      else column.appendInt(static_cast<std::int16_t>(raw ^ 0x8000u));
      break;
    }
    case PxType::Long:
    case PxType::AutoInc:
    case PxType::Time:
      if (signedValue32(data, whole)) column.appendInt(whole);
      else column.appendNull();
      break;
    case PxType::Number:
    case PxType::Currency:
      if (doubleValue(data, real)) column.appendFloat(real);
      else column.appendNull();
      break;
    case PxType::Timestamp:
      if (doubleValue(data, real) && std::fabs(real) < 1e17)
        column.appendInt(std::llround(real) - kDaysTo1970 * kMsPerDay);
      else column.appendNull();
      break;
    case PxType::Logical:
      if (data[0] == 0) column.appendNull();
      else column.appendInt((data[0] & 0x7F) != 0 ? 1 : 0);
      break;
    default: column.appendNull(); break;
  }
}

void ParadoxDecoder::finish() {
  for (const Slot& slot : slots_) {
    if (slot.unreadable == 0) continue;
    const bool memoText = slot.type == PxType::Memo || slot.type == PxType::FmtMemo;
    const std::string where = memoText && memo_ ? " (archivo " + memo_->path() + ")" : "";
    table_.noteParts.perField[slot.column] = std::to_string(slot.unreadable) + " valores del campo \"" + slot.name +
                                             "\" no se pudieron leer" + where + " y quedan vacíos.";
  }
  table_.columns.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) table_.columns.set(i, std::move(columns_[i]));
}

}  // namespace tabulex::engine
