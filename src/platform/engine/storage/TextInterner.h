#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "PageBuffer.h"

namespace tabulex::engine {

// Gives each distinct raw text of one column (or of one row range of it) a
// code, converting it to UTF-8 only the first time it is met, and remembers
// the row where each was first met, so that the dictionaries of row ranges
// decoded apart can be merged in the order a single pass would have made.
//
// An open-addressing table of (hash, entry) over a store where each entry
// keeps its code, length and raw bytes together: a lookup touches one slot
// and, on a hash match, one entry. On columns of mostly distinct texts both
// are cache misses, so a caller that knows the texts ahead prefetches them in
// two stages (slot, then entry).
class TextInterner {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  static std::uint32_t hashOf(std::string_view raw);

  void prefetchSlot(std::uint32_t hash) const {
    if (slotCount_ != 0) __builtin_prefetch(&slots()[hash & (slotCount_ - 1)]);
  }
  // Call once the slot is (likely) cached: loads the entry it points at.
  void prefetchEntry(std::uint32_t hash) const;

  // Sizes the table for `distinct` texts at once, sparing the doublings.
  void reserve(std::size_t distinct);

  // The code of `raw` (`hash` is hashOf(raw)), added when new with `row` as
  // the row it was first met in.
  std::uint32_t intern(std::string_view raw, std::uint32_t hash, const CodePage& codePage, std::uint32_t row);
  std::uint32_t intern(std::string_view raw, const CodePage& codePage, std::uint32_t row = 0) {
    return intern(raw, hashOf(raw), codePage, row);
  }
  // The code of `raw` when it was added, else kNone.
  std::uint32_t find(std::string_view raw, std::uint32_t hash);

  // Adds `raw`, which the caller knows to be new (texts met in strictly
  // ascending order cannot repeat), without looking it up: no hash, no slot.
  // The next lookup first puts such texts in the table.
  std::uint32_t append(std::string_view raw, const CodePage& codePage, std::uint32_t row);
  // The raw bytes of the text added last (empty when there is none).
  std::string_view lastRaw() const {
    if (last_ == 0) return {};
    return std::string_view(entryText(last_), static_cast<std::size_t>(store_[last_ - 1] >> 32));
  }
  // Makes room for `distinct` more texts of about `rawBytes` raw bytes each
  // (sparing the store's doublings, each a copy of all it holds)...
  void reserveStore(std::size_t distinct, std::size_t rawBytes);
  // ... and for their UTF-8 texts, when they are kept until the end.
  void reserveTexts(std::size_t distinct);

  // How many texts have a code (0 .. size() - 1).
  std::size_t size() const { return base_ + texts_.size(); }
  // The UTF-8 texts and first rows of codes base() .. size() - 1, by code -
  // base(): the codes since the last forgetTexts() (all, if never called).
  std::size_t base() const { return base_; }
  const std::vector<std::string>& texts() const { return texts_; }
  std::vector<std::string>& texts() { return texts_; }
  const std::vector<std::uint32_t>& firstRows() const { return firstRows_; }
  // Drops the texts and first rows held (once the caller has taken them);
  // their codes stay.
  void forgetTexts() {
    base_ += texts_.size();
    texts_.clear();
    firstRows_.clear();
  }

  // Calls f(code, raw) for every text in code order.
  template <typename F>
  void forEachRaw(F&& f) const {
    for (std::size_t at = 0; at < store_.size();) {
      const std::uint64_t header = store_[at];
      const std::size_t length = static_cast<std::size_t>(header >> 32);
      f(static_cast<std::uint32_t>(header), std::string_view(reinterpret_cast<const char*>(&store_[at + 1]), length));
      at += 1 + (length + 7) / 8;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // 1 + the entry's first word in store_; 0 = empty
  };
  // An entry: one word with the code (low half) and the raw length (high
  // half), then the raw bytes padded to whole words with zeros.
  const char* entryText(std::uint32_t entry) const { return reinterpret_cast<const char*>(&store_[entry]); }
  bool entryHolds(std::uint32_t entry, std::string_view raw) const;
  std::uint32_t addEntry(std::string_view raw, std::uint32_t code);
  void grow() { resize(slotCount_ == 0 ? 1024 : slotCount_ * 2); }
  // Puts the appended texts in the table.
  void indexAppended();
  void resize(std::size_t slotCount);

  Slot* slots() const { return reinterpret_cast<Slot*>(slotPages_.data()); }

  PageBuffer slotPages_;  // zeroed = empty slots; huge pages keep random probes cheap
  std::size_t slotCount_ = 0;
  std::vector<std::uint64_t> store_;
  std::uint32_t last_ = 0;  // the last entry added, as Slot::entry
  static constexpr std::size_t kIndexed = SIZE_MAX;
  std::size_t appendedFrom_ = kIndexed;  // the first entry in store_ not yet in the table
  std::size_t base_ = 0;                    // the code of texts_[0]
  std::vector<std::string> texts_;          // UTF-8, by code - base_
  std::vector<std::uint32_t> firstRows_;    // by code - base_
};

}  // namespace tabulex::engine
