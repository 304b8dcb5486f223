#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "Column.h"
#include "PageBuffer.h"

namespace tabulex::engine {

// Gives each distinct raw text of one column one dictionary code, converting
// it to UTF-8 only the first time it is met. An open-addressing table of
// (hash, entry) over a store where each entry keeps its code, length and raw
// bytes together: a lookup touches one slot and, on a hash match, one entry.
// On columns of mostly distinct texts both are cache misses, so a caller that
// knows the texts ahead prefetches them in two stages (slot, then entry).
class TextInterner {
 public:
  static std::uint32_t hashOf(std::string_view raw);

  void prefetchSlot(std::uint32_t hash) const {
    if (slotCount_ != 0) __builtin_prefetch(&slots()[hash & (slotCount_ - 1)]);
  }
  // Call once the slot is (likely) cached: loads the entry it points at.
  void prefetchEntry(std::uint32_t hash) const;

  // Sizes the table for `distinct` texts at once, sparing the doublings.
  void reserve(std::size_t distinct);

  // `hash` is hashOf(raw).
  std::uint32_t intern(std::string_view raw, std::uint32_t hash, Column& column, CodePage& codePage);
  std::uint32_t intern(std::string_view raw, Column& column, CodePage& codePage) {
    return intern(raw, hashOf(raw), column, codePage);
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // 1 + the entry's first word in store_; 0 = empty
  };
  // An entry: one word with the code (low half) and the raw length (high
  // half), then the raw bytes padded to whole words.
  static constexpr std::size_t kHeaderWords = 1;
  const char* entryText(std::uint32_t entry) const {
    return reinterpret_cast<const char*>(&store_[entry - 1 + kHeaderWords]);
  }
  std::uint32_t addEntry(std::string_view raw, std::uint32_t code);
  void grow() { resize(slotCount_ == 0 ? 1024 : slotCount_ * 2); }
  void resize(std::size_t slotCount);

  Slot* slots() const { return reinterpret_cast<Slot*>(slotPages_.data()); }

  PageBuffer slotPages_;  // zeroed = empty slots; huge pages keep random probes cheap
  std::size_t slotCount_ = 0;
  std::size_t used_ = 0;
  std::vector<std::uint64_t> store_;
};

}  // namespace tabulex::engine
