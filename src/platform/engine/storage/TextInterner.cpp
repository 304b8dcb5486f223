#include "TextInterner.h"

#include <limits>
#include <stdexcept>

namespace tabulex::engine {

namespace {

constexpr std::uint64_t kSeed0 = 0xa0761d6478bd642full;
constexpr std::uint64_t kSeed1 = 0xe7037ed1a0b428dbull;
constexpr std::uint64_t kSeed2 = 0x8ebc6af09c88c6e3ull;

// 64x64 -> 128-bit multiply folded to 64 bits: mixes every input bit into
// the low bits that index the table.
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}
inline std::uint64_t load64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint64_t load32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Reads only the text's own bytes (short texts by overlapping loads), so it is
// safe on a text that ends at the end of a buffer.
std::uint32_t TextInterner::hashOf(std::string_view raw) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const std::size_t n = raw.size();
  std::uint64_t h = kSeed0 ^ n;
  std::uint64_t a = 0, b = 0;
  if (n <= 16) {
    if (n >= 8) {
      a = load64(p);
      b = load64(p + n - 8);
    } else if (n >= 4) {
      a = load32(p);
      b = load32(p + n - 4);
    } else if (n > 0) {
      a = (static_cast<std::uint64_t>(p[0]) << 16) | (static_cast<std::uint64_t>(p[n >> 1]) << 8) | p[n - 1];
    }
  } else {
    std::size_t i = 0;
    for (; i + 16 < n; i += 16) h = mix(load64(p + i) ^ kSeed1, load64(p + i + 8) ^ h);
    a = load64(p + n - 16);
    b = load64(p + n - 8);
  }
  h = mix(mix(a ^ kSeed1, b ^ h) ^ kSeed2, n ^ kSeed1);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void TextInterner::prefetchEntry(std::uint32_t hash) const {
  if (slotCount_ == 0) return;
  const Slot* table = slots();
  const std::size_t mask = slotCount_ - 1;
  for (std::size_t i = hash & mask; table[i].entry != 0; i = (i + 1) & mask) {
    if (table[i].hash == hash) {
      __builtin_prefetch(&store_[table[i].entry - 1]);
      return;
    }
  }
}

// Short texts compare in a few overlapping word loads rather than a call:
// most codes, keys and names are short.
bool TextInterner::entryHolds(std::uint32_t entry, std::string_view raw) const {
  const std::uint64_t header = store_[entry - 1];
  const std::size_t n = raw.size();
  if ((header >> 32) != n) return false;
  const auto* a = reinterpret_cast<const unsigned char*>(raw.data());
  const auto* b = reinterpret_cast<const unsigned char*>(entryText(entry));
  if (n > 16) return std::memcmp(a, b, n) == 0;
  if (n >= 8) return load64(a) == load64(b) && load64(a + n - 8) == load64(b + n - 8);
  if (n >= 4) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::uint32_t TextInterner::find(std::string_view raw, std::uint32_t hash) {
  if (appendedFrom_ != kIndexed) indexAppended();
  if (slotCount_ == 0) return kNone;
  const Slot* table = slots();
  const std::size_t mask = slotCount_ - 1;
  for (std::size_t i = hash & mask; table[i].entry != 0; i = (i + 1) & mask)
    if (table[i].hash == hash && entryHolds(table[i].entry, raw)) return static_cast<std::uint32_t>(store_[table[i].entry - 1]);
  return kNone;
}

std::uint32_t TextInterner::intern(std::string_view raw, std::uint32_t hash, const CodePage& codePage, std::uint32_t row) {
  if (appendedFrom_ != kIndexed) indexAppended();
  if (size() * 2 >= slotCount_) grow();
  Slot* table = slots();
  const std::size_t mask = slotCount_ - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = table[i];
    if (slot.entry == 0) {
      const auto code = static_cast<std::uint32_t>(size());
      slot.entry = addEntry(raw, code);
      slot.hash = hash;
      texts_.push_back(codePage.toUtf8(raw));
      firstRows_.push_back(row);
      return code;
    }
    if (slot.hash == hash && entryHolds(slot.entry, raw)) return static_cast<std::uint32_t>(store_[slot.entry - 1]);
  }
}

std::uint32_t TextInterner::addEntry(std::string_view raw, std::uint32_t code) {
  const std::size_t at = store_.size();
  if (at >= std::numeric_limits<std::uint32_t>::max() - 1 || raw.size() > std::numeric_limits<std::uint32_t>::max() ||
      code == kNone)
    throw std::length_error("TextInterner: demasiados textos distintos en una columna");
  const std::size_t words = (raw.size() + 7) / 8;
  store_.resize(at + 1 + words, 0);
  store_[at] = (static_cast<std::uint64_t>(raw.size()) << 32) | code;
  if (!raw.empty()) std::memcpy(&store_[at + 1], raw.data(), raw.size());
  last_ = static_cast<std::uint32_t>(at + 1);
  return last_;
}

std::uint32_t TextInterner::append(std::string_view raw, const CodePage& codePage, std::uint32_t row) {
  if (appendedFrom_ == kIndexed) appendedFrom_ = store_.size();
  const auto code = static_cast<std::uint32_t>(size());
  addEntry(raw, code);
  texts_.push_back(codePage.toUtf8(raw));
  firstRows_.push_back(row);
  return code;
}

void TextInterner::reserveStore(std::size_t distinct, std::size_t rawBytes) {
  store_.reserve(store_.size() + distinct * (1 + (rawBytes + 7) / 8));
}

void TextInterner::reserveTexts(std::size_t distinct) {
  texts_.reserve(texts_.size() + distinct);
  firstRows_.reserve(firstRows_.size() + distinct);
}

void TextInterner::indexAppended() {
  std::size_t at = appendedFrom_;
  appendedFrom_ = kIndexed;
  reserve(size());
  Slot* table = slots();
  const std::size_t mask = slotCount_ - 1;
  while (at < store_.size()) {
    const std::size_t length = static_cast<std::size_t>(store_[at] >> 32);
    const auto entry = static_cast<std::uint32_t>(at + 1);
    const std::uint32_t hash = hashOf(std::string_view(entryText(entry), length));
    std::size_t i = hash & mask;
    while (table[i].entry != 0) i = (i + 1) & mask;
    table[i] = Slot{hash, entry};
    at = entry + (length + 7) / 8;
  }
}

void TextInterner::reserve(std::size_t distinct) {
  std::size_t count = slotCount_ == 0 ? 1024 : slotCount_;
  while (count <= distinct * 2) count *= 2;
  if (count != slotCount_) resize(count);
}

void TextInterner::resize(std::size_t slotCount) {
  const PageBuffer old = std::move(slotPages_);
  const Slot* oldSlots = reinterpret_cast<const Slot*>(old.data());
  const std::size_t oldCount = slotCount_;
  slotCount_ = slotCount;
  slotPages_ = PageBuffer(slotCount_ * sizeof(Slot));
  Slot* table = slots();
  const std::size_t mask = slotCount_ - 1;
  for (std::size_t k = 0; k < oldCount; ++k) {
    const Slot& s = oldSlots[k];
    if (s.entry == 0) continue;
    std::size_t i = s.hash & mask;
    while (table[i].entry != 0) i = (i + 1) & mask;
    table[i] = s;
  }
}

}  // namespace tabulex::engine
