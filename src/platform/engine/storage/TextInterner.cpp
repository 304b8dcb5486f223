#include "TextInterner.h"

#include <cstring>

namespace tabulex::engine {

std::uint32_t TextInterner::intern(std::string_view raw, Column& column, CodePage& codePage) {
  if (used_ * 2 >= slots_.size()) grow();
  const std::uint32_t hash = hashOf(raw);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == 0) {
      const std::uint32_t code = column.addToDictionary(codePage.toUtf8(raw));
      offsets_.push_back(arena_.size());
      lengths_.push_back(static_cast<std::uint32_t>(raw.size()));
      codes_.push_back(code);
      arena_.append(raw);
      slot.hash = hash;
      slot.entry = static_cast<std::uint32_t>(codes_.size());
      ++used_;
      return code;
    }
    if (slot.hash == hash) {
      const std::size_t e = slot.entry - 1;
      if (lengths_[e] == raw.size() && std::memcmp(arena_.data() + offsets_[e], raw.data(), raw.size()) == 0)
        return codes_[e];
    }
  }
}

void TextInterner::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.entry == 0) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace tabulex::engine
