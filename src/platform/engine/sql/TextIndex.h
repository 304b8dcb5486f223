#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::engine::sql {

// Finds the entries of one column's text dictionary by text. A text's number
// is the code of its first entry, so equal texts share one number and the
// numbers need no counter: the table can be filled by several threads at
// once, each taking the texts whose hash falls in its part, and comes out the
// same whatever their number. A short text (the usual key: a registration
// number) is held in its slot, so a lookup touches one slot and no string;
// a longer one holds its hash there and is confirmed against the dictionary.
// Lookups of many texts hash ahead and prefetch the slot: a few hundred
// thousand keys miss the cache at every step.
class TextIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Indexes `dictionary`, which must outlive the index; a large one on the
  // threads of the engine's pool.
  explicit TextIndex(const std::vector<std::string>& dictionary);

  static std::uint64_t hash(std::string_view text);

  // firsts()[k]: the code of the first entry whose text is entry k's.
  const std::vector<std::uint32_t>& firsts() const { return firsts_; }
  std::vector<std::uint32_t> takeFirsts() { return std::move(firsts_); }

  // The code of the first entry holding `text`, kNone when none does.
  std::uint32_t find(std::string_view text) const { return find(text, hash(text)); }
  std::uint32_t find(std::string_view text, std::uint64_t h) const;
  // find() of every text of `texts`, on the pool's threads when many.
  std::vector<std::uint32_t> findAll(const std::vector<std::string>& texts) const;

 private:
  // Up to kInline bytes: their length, then the text, then zeros; longer:
  // kLong, then the hash. Equal keys mean equal texts for a short text.
  static constexpr std::size_t kInline = 11;
  static constexpr unsigned char kLong = 0xFF;
  struct Key {
    std::uint64_t head;
    std::uint32_t rest;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    std::uint32_t code;
  };
  static Key keyOf(std::string_view text, std::uint64_t h);
  struct Part {
    std::vector<Slot> slots;
    std::size_t mask = 0;
  };

  std::size_t partOf(std::uint64_t h) const { return static_cast<std::size_t>(((h >> 32) * parts_.size()) >> 32); }
  const Slot* firstSlot(std::uint64_t h) const {
    const Part& part = parts_[partOf(h)];
    return &part.slots[h & part.mask];
  }
  void fill(std::size_t part, const std::vector<std::uint64_t>& hashes);
  bool holds(const Slot& slot, const Key& key, std::string_view text) const {
    return slot.key == key && (static_cast<unsigned char>(key.head) != kLong || dictionary_[slot.code] == text);
  }

  const std::vector<std::string>& dictionary_;
  std::vector<Part> parts_;
  std::vector<std::uint32_t> firsts_;
};

}  // namespace tabulex::engine::sql
