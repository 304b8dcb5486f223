#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tabulex::engine::sql {

// Numbers distinct texts densely (0, 1, 2, ...) in an open-addressing table:
// no allocation per entry, which matters when a join maps dictionaries of a
// few hundred thousand keys. The texts are copied end to end into one block,
// so that confirming a match reads nearby memory rather than wherever each
// text's string lives. Callers going through many texts pass hashes computed
// ahead and prefetch the slots they will probe.
class TextIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit TextIndex(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, Slot{0, kNone});
    mask_ = capacity - 1;
    ends_.reserve(expected);
  }

  static std::uint64_t hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a, then a multiply to spread the low bits
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h ^= h >> 29;
    return h * 0xbf58476d1ce4e5b9ull;
  }

  // Asks for the slot a text of hash `h` starts at, ahead of its insert or find.
  void prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[h & mask_]); }

  // The number of `text`, given the next free one when new.
  std::uint32_t insert(std::string_view text) { return insert(text, hash(text)); }
  std::uint32_t insert(std::string_view text, std::uint64_t h) {
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id == kNone) {
        if ((ends_.size() + 1) * 2 > slots_.size()) {
          grow();
          return insert(text, h);
        }
        slot = Slot{tag, static_cast<std::uint32_t>(ends_.size())};
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        ends_.push_back(bytes_.size());
        return slot.id;
      }
      if (slot.tag == tag && textOf(slot.id) == text) return slot.id;
    }
  }

  std::uint32_t find(std::string_view text) const { return find(text, hash(text)); }
  std::uint32_t find(std::string_view text, std::uint64_t h) const {
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == kNone) return kNone;
      if (slot.tag == tag && textOf(slot.id) == text) return slot.id;
    }
  }

  std::size_t size() const { return ends_.size(); }

 private:
  struct Slot {
    std::uint32_t tag;  // high half of the hash
    std::uint32_t id;
  };

  std::string_view textOf(std::uint32_t id) const {
    const std::size_t begin = id ? ends_[id - 1] : 0;
    return std::string_view(bytes_.data() + begin, ends_[id] - begin);
  }

  void grow() {
    slots_.assign(slots_.size() * 2, Slot{0, kNone});
    mask_ = slots_.size() - 1;
    for (std::uint32_t id = 0; id < ends_.size(); ++id) {
      const std::uint64_t h = hash(textOf(id));
      std::size_t i = h & mask_;
      while (slots_[i].id != kNone) i = (i + 1) & mask_;
      slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32), id};
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<char> bytes_;         // the texts end to end, in number order
  std::vector<std::size_t> ends_;   // where text n ends in bytes_
};

}  // namespace tabulex::engine::sql
