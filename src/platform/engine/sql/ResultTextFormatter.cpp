#include "ResultTextFormatter.h"

#include <algorithm>
#include <cstring>

#include "CellFormat.h"

namespace tabulex::engine::sql {

namespace {

// Rows per block: the block's cells of every column stay in the cache until
// its lines are assembled.
constexpr std::size_t kBlock = 256;
// What may be read past a padded cell's start (cells up to this long are
// copied with two fixed 16-byte moves).
constexpr std::size_t kPadding = 32;
static_assert(kMaxCellFormat >= kPadding);

constexpr unsigned kMemoBits = 12;

inline std::size_t memoSlot(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits));
}

inline bool isSeparator(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Whether some byte of the word is below 14 (tab, line feed and carriage
// return are): exact for a "none", the usual answer.
inline bool holdsLowByte(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((w - kOnes * 14) & ~w & (kOnes * 0x80)) != 0;
}

// Eight bytes a test: this runs for every cell of a column whose dictionary
// is too large to look through beforehand.
bool holdsSeparator(const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  bool low = false;
  for (; left >= 8 && !low; left -= 8, p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    low = holdsLowByte(w);
  }
  if (!low && left) {
    std::uint64_t w = ~std::uint64_t{0};  // bytes past the text count as high
    std::memcpy(&w, p, left);
    low = holdsLowByte(w);
  }
  return low && std::any_of(text.begin(), text.end(), isSeparator);
}

std::string blankedText(std::string text) {
  std::replace_if(text.begin(), text.end(), isSeparator, ' ');
  return text;
}

}  // namespace

struct ResultTextFormatter::Plan {
  DataType type = DataType::Text;
  const Column* values = nullptr;
  const std::uint32_t* map = nullptr;  // null: row r is value r
  const std::vector<std::string>* dictionary = nullptr;
  bool blank = false;  // some text of the dictionary may hold a tab or line break
  bool memo = false;   // repeated values are worth remembering
  // A dictionary used many times over: its texts, blanked, end to end with
  // padding after the last; text k is flat[offsets[k], offsets[k + 1]).
  std::vector<char> flat;
  std::vector<std::uint32_t> offsets;
};

ResultTextFormatter::Workspace::Workspace(std::size_t columns)
    : cells(columns * kBlock),
      digits(columns * (kBlock * kMaxCellFormat + kPadding)),
      keys(kBlock),
      present(kBlock),
      memos(columns),
      blanked(columns) {}

ResultTextFormatter::ResultTextFormatter(const ResultSet& result) {
  plans_.reserve(result.columnCount());
  for (const ResultColumn& column : result.columns) {
    Plan plan;
    plan.type = column.type;
    if (column.source) {
      plan.values = column.source;
      if (column.rowMap) plan.map = column.rowMap->data();
    } else {
      plan.values = column.computed.get();
    }
    if (plan.type == DataType::Text) {
      const std::vector<std::string>& dictionary = plan.values->dictionary();
      plan.dictionary = &dictionary;
      std::size_t bytes = 0;
      const bool often = dictionary.size() * 8 <= result.rowCount + 64;  // each text used many times over
      if (often)
        for (const std::string& text : dictionary) bytes += text.size();
      if (often && bytes < UINT32_MAX - kPadding) {
        plan.flat.reserve(bytes + kPadding);
        plan.offsets.reserve(dictionary.size() + 1);
        for (const std::string& text : dictionary) {
          plan.offsets.push_back(static_cast<std::uint32_t>(plan.flat.size()));
          for (char c : text) plan.flat.push_back(isSeparator(c) ? ' ' : c);
        }
        plan.offsets.push_back(static_cast<std::uint32_t>(plan.flat.size()));
        plan.flat.resize(plan.flat.size() + kPadding);
      } else if (dictionary.size() <= result.rowCount + 64) {
        // Looked through once when not much larger than the result; a larger
        // one (a few rows of a big table) is checked cell by cell.
        plan.blank = std::any_of(dictionary.begin(), dictionary.end(), holdsSeparator);
      } else {
        plan.blank = true;
      }
    }
    // Floats cost the most to write; dates and times are cheaper to write
    // again than to look up.
    plan.memo = plan.type == DataType::Float;
    plans_.push_back(std::move(plan));
  }
}

ResultTextFormatter::~ResultTextFormatter() = default;

std::unique_ptr<ResultTextFormatter::Workspace> ResultTextFormatter::workspace() const {
  return std::make_unique<Workspace>(plans_.size());
}

void ResultTextFormatter::formatColumn(std::size_t c, std::size_t begin, std::size_t count, Workspace& w) const {
  using Cell = Workspace::Cell;
  const Plan& plan = plans_[c];
  const Column& values = *plan.values;
  const std::size_t columns = plans_.size();
  Cell* cells = w.cells.data() + c;  // cell i at cells[i * columns]
  // Room for every cell at its longest, and for a padded read past the last.
  char* digits = w.digits.data() + c * (kBlock * kMaxCellFormat + kPadding);
  const std::uint32_t* map = plan.map ? plan.map + begin : nullptr;
  const auto rowOf = [&](std::size_t i) { return map ? map[i] : static_cast<std::uint32_t>(begin + i); };
  if (plan.type == DataType::Text) {
    // A null text reads as the empty text: no need to look at the null flags.
    if (!plan.offsets.empty()) {
      const char* flat = plan.flat.data();
      const std::uint32_t* offsets = plan.offsets.data();
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t r = rowOf(i);
        if (r == ResultColumn::kNoRow) {
          cells[i * columns] = {flat, 0, 1};
        } else {
          const std::uint32_t code = values.codeAt(r);
          cells[i * columns] = {flat + offsets[code], offsets[code + 1] - offsets[code], 1};
        }
      }
      return;
    }
    const std::vector<std::string>& dictionary = *plan.dictionary;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t r = rowOf(i);
      if (r == ResultColumn::kNoRow) {
        cells[i * columns] = {digits, 0, 1};
        continue;
      }
      const std::uint32_t code = values.codeAt(r);
      const std::string* text = &dictionary[code];
      if (plan.blank && holdsSeparator(*text)) {
        auto it = w.blanked[c].find(code);
        if (it == w.blanked[c].end()) it = w.blanked[c].emplace(code, blankedText(*text)).first;
        text = &it->second;
      }
      cells[i * columns] = {text->data(), static_cast<std::uint32_t>(text->size()), 0};
    }
    return;
  }
  if (plan.type == DataType::Logical) {
    static const char kTrue[kPadding] = "true";
    static const char kFalse[kPadding] = "false";
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t r = rowOf(i);
      if (r == ResultColumn::kNoRow || values.isNull(r)) {
        cells[i * columns] = {digits, 0, 1};
      } else {
        const bool v = values.intAt(r) != 0;
        cells[i * columns] = {v ? kTrue : kFalse, v ? 4u : 5u, 1};
      }
    }
    return;
  }
  // First every value of the block, with no branch on what was read, so the
  // processor has many of these scattered reads under way at once; then the
  // texts from that local copy.
  std::uint64_t* keys = w.keys.data();
  std::uint8_t* present = w.present.data();
  if (values.size() == 0) std::fill(present, present + count, std::uint8_t{0});  // no partner ever
  for (std::size_t i = 0; i < count && values.size() != 0; ++i) {
    std::uint32_t r = rowOf(i);
    const bool partner = r != ResultColumn::kNoRow;
    if (!partner) r = 0;  // any row will do, its value is not used
    present[i] = partner & !values.isNull(r);
    if (plan.type == DataType::Float) {
      const double v = values.floatAt(r);
      std::memcpy(&keys[i], &v, sizeof v);
    } else {
      keys[i] = static_cast<std::uint64_t>(values.intAt(r));
    }
  }
  std::vector<Workspace::MemoEntry>& memo = w.memos[c];
  if (plan.memo && memo.empty()) memo.resize(std::size_t{1} << kMemoBits);
  // Texts one after another, so the block's digits take little cache.
  char* p = digits;
  const char* previous = nullptr;  // the text of the value before, when it was the same kind
  std::uint64_t previousKey = 0;
  std::uint32_t previousLength = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!present[i]) {
      cells[i * columns] = {p, 0, 1};
      continue;
    }
    const std::uint64_t key = keys[i];
    // Sorted or grouped rows repeat the value just written.
    if (previous && key == previousKey) {
      cells[i * columns] = {previous, previousLength, 1};
      continue;
    }
    Workspace::MemoEntry* entry = nullptr;
    if (plan.memo) {
      entry = &memo[memoSlot(key)];
      if (entry->length && entry->key == key) {
        // Copied: a later value of the block may take the entry over.
        std::memcpy(p, entry->text, sizeof entry->text);
        cells[i * columns] = {p, entry->length, 1};
        previous = p;
        previousKey = key;
        previousLength = entry->length;
        p += entry->length;
        continue;
      }
    }
    char* end = p;
    switch (plan.type) {
      case DataType::Float: {
        double v;
        std::memcpy(&v, &key, sizeof v);
        end = writeFloat(p, v);
        break;
      }
      case DataType::Date: end = writeDate(p, static_cast<std::int64_t>(key)); break;
      case DataType::Time: end = writeTime(p, static_cast<std::int64_t>(key)); break;
      case DataType::Timestamp: end = writeTimestamp(p, static_cast<std::int64_t>(key)); break;
      default: end = writeInteger(p, static_cast<std::int64_t>(key)); break;
    }
    const auto length = static_cast<std::uint32_t>(end - p);
    cells[i * columns] = {p, length, 1};
    previous = p;
    previousKey = key;
    previousLength = length;
    if (entry && length <= sizeof entry->text) {
      entry->key = key;
      entry->length = static_cast<std::uint8_t>(length);
      std::memcpy(entry->text, p, length);
    }
    p = end;
  }
}

void ResultTextFormatter::appendRows(std::string& out, std::size_t begin, std::size_t end, Workspace& w) const {
  const std::size_t columns = plans_.size();
  if (columns == 0) {
    out.append(end > begin ? end - begin : 0, '\n');
    return;
  }
  for (std::size_t from = begin; from < end; from += kBlock) {
    const std::size_t count = std::min(kBlock, end - from);
    for (std::size_t c = 0; c < columns; ++c) formatColumn(c, from, count, w);
    const Workspace::Cell* cells = w.cells.data();
    std::size_t bytes = count * columns;  // the separators and line ends
    for (std::size_t k = 0; k < count * columns; ++k) bytes += cells[k].length;
    const std::size_t start = out.size();
    // Room for the last fixed-size move to overshoot.
    out.resize(start + bytes + kPadding);
    char* p = out.data() + start;
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t c = 0; c < columns; ++c, ++cells) {
        const std::uint32_t length = cells->length;
        if (cells->padded && length <= kPadding) {
          std::memcpy(p, cells->text, 16);
          if (length > 16) std::memcpy(p + 16, cells->text + 16, 16);
        } else {
          std::memcpy(p, cells->text, length);
        }
        p += length;
        *p++ = '\t';
      }
      p[-1] = '\n';
    }
    out.resize(start + bytes);
  }
}

}  // namespace tabulex::engine::sql
