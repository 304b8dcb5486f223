#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tabulex::engine::sql {

// Numbers distinct texts densely (0, 1, 2, ...) in an open-addressing table:
// no allocation per entry, which matters when a join maps dictionaries of a
// few hundred thousand keys. The texts are not copied: they must outlive it.
class TextIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit TextIndex(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, Slot{0, kNone});
    mask_ = capacity - 1;
    texts_.reserve(expected);
  }

  // The number of `text`, given the next free one when new.
  std::uint32_t insert(std::string_view text) {
    const std::uint64_t h = hash(text);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id == kNone) {
        if ((texts_.size() + 1) * 2 > slots_.size()) {
          grow();
          return insert(text);
        }
        slot = Slot{static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(texts_.size())};
        texts_.push_back(text);
        return slot.id;
      }
      if (slot.tag == static_cast<std::uint32_t>(h >> 32) && texts_[slot.id] == text) return slot.id;
    }
  }

  std::uint32_t find(std::string_view text) const {
    const std::uint64_t h = hash(text);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == kNone) return kNone;
      if (slot.tag == static_cast<std::uint32_t>(h >> 32) && texts_[slot.id] == text) return slot.id;
    }
  }

  std::size_t size() const { return texts_.size(); }

 private:
  struct Slot {
    std::uint32_t tag;  // high half of the hash
    std::uint32_t id;
  };

  static std::uint64_t hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a, then a multiply to spread the low bits
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h ^= h >> 29;
    return h * 0xbf58476d1ce4e5b9ull;
  }

  void grow() {
    std::vector<std::string_view> texts;
    texts.swap(texts_);
    slots_.assign(slots_.size() * 2, Slot{0, kNone});
    mask_ = slots_.size() - 1;
    texts_.reserve(texts.size() * 2);
    for (const std::string_view t : texts) insert(t);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<std::string_view> texts_;
};

}  // namespace tabulex::engine::sql
