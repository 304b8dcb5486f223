#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "Column.h"

namespace tabulex::engine {

// Gives each distinct raw text of one column one dictionary code, converting
// it to UTF-8 only the first time it is met. An open-addressing table over a
// byte arena: no allocation per lookup, few per new text.
class TextInterner {
 public:
  std::uint32_t intern(std::string_view raw, Column& column, CodePage& codePage);
  // Starts loading the table slot of a text that will be interned soon: on
  // columns of mostly distinct texts the slot lookups are cache misses.
  void prefetch(std::string_view raw) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(raw) & (slots_.size() - 1)]);
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // 1-based index into the entries; 0 = empty
  };
  static std::uint32_t hashOf(std::string_view raw) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(raw));
  }
  void grow();

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::string arena_;                   // raw texts, back to back
  std::vector<std::uint64_t> offsets_;  // per entry: start in the arena
  std::vector<std::uint32_t> lengths_;  // per entry: raw length
  std::vector<std::uint32_t> codes_;    // per entry: dictionary code
};

}  // namespace tabulex::engine
