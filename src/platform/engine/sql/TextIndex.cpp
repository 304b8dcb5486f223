#include "TextIndex.h"

#include <algorithm>
#include <cstring>

#include "ParallelRanges.h"
#include "WorkerPool.h"

namespace tabulex::engine::sql {

namespace {
// How far ahead a walk asks for the slot it will probe.
constexpr std::size_t kAhead = 16;
// Below this many texts one thread does the whole table.
constexpr std::size_t kShared = 32768;
}  // namespace

std::uint64_t TextIndex::hash(std::string_view text) {
  // Eight bytes a step: keys are short, and a byte loop costs more than the lookup.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (text.size() * 0xC2B2AE3D27D4EB4Full);
  const char* p = text.data();
  std::size_t left = text.size();
  for (; left >= 8; left -= 8, p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  if (left) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, left);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  h *= 0x94d049bb133111ebull;
  return h ^ (h >> 29);
}

TextIndex::Key TextIndex::keyOf(std::string_view text, std::uint64_t h) {
  unsigned char bytes[12] = {};
  if (text.size() <= kInline) {
    bytes[0] = static_cast<unsigned char>(text.size());
    if (!text.empty()) std::memcpy(bytes + 1, text.data(), text.size());
  } else {
    bytes[0] = kLong;
    std::memcpy(bytes + 1, &h, sizeof h);
  }
  Key key;
  std::memcpy(&key.head, bytes, 8);
  std::memcpy(&key.rest, bytes + 8, 4);
  return key;
}

TextIndex::TextIndex(const std::vector<std::string>& dictionary) : dictionary_(dictionary) {
  const std::size_t n = dictionary.size();
  WorkerPool& pool = WorkerPool::shared();
  parts_.resize(n >= kShared ? pool.width() : 1);
  std::vector<std::uint64_t> hashes(n);
  parallelRanges(n, kShared, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) hashes[k] = hash(dictionary[k]);
  });
  firsts_.resize(n);
  if (parts_.size() == 1) {
    fill(0, hashes);
  } else {
    pool.run(parts_.size(), [&](std::size_t p) { fill(p, hashes); });
  }
}

void TextIndex::fill(std::size_t part, const std::vector<std::uint64_t>& hashes) {
  Part& own = parts_[part];
  const bool alone = parts_.size() == 1;
  const std::size_t n = hashes.size();
  // The table at least twice as large as the texts that fall in this part,
  // made by the thread that fills it.
  std::size_t count = n;
  if (!alone) {
    count = 0;
    for (const std::uint64_t h : hashes) count += partOf(h) == part;
  }
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  own.slots.assign(capacity, Slot{Key{0, 0}, kNone});
  own.mask = capacity - 1;
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) {
      const std::uint64_t ahead = hashes[k + kAhead];
      if (alone || partOf(ahead) == part) __builtin_prefetch(&own.slots[ahead & own.mask]);
    }
    const std::uint64_t h = hashes[k];
    if (!alone && partOf(h) != part) continue;
    const std::string& text = dictionary_[k];
    const Key key = keyOf(text, h);
    for (std::size_t i = h & own.mask;; i = (i + 1) & own.mask) {
      Slot& slot = own.slots[i];
      if (slot.code == kNone) {
        slot = Slot{key, static_cast<std::uint32_t>(k)};
        firsts_[k] = static_cast<std::uint32_t>(k);
        break;
      }
      if (holds(slot, key, text)) {
        firsts_[k] = slot.code;
        break;
      }
    }
  }
}

std::uint32_t TextIndex::find(std::string_view text, std::uint64_t h) const {
  const Part& part = parts_[partOf(h)];
  const Key key = keyOf(text, h);
  for (std::size_t i = h & part.mask;; i = (i + 1) & part.mask) {
    const Slot& slot = part.slots[i];
    if (slot.code == kNone) return kNone;
    if (holds(slot, key, text)) return slot.code;
  }
}

std::vector<std::uint32_t> TextIndex::findAll(const std::vector<std::string>& texts) const {
  const std::size_t m = texts.size();
  std::vector<std::uint32_t> out(m);
  std::vector<std::uint64_t> hashes(m);
  parallelRanges(m, kShared, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) hashes[k] = hash(texts[k]);
    for (std::size_t k = begin; k < end; ++k) {
      if (k + kAhead < end) __builtin_prefetch(firstSlot(hashes[k + kAhead]));
      out[k] = find(texts[k], hashes[k]);
    }
  });
  return out;
}

}  // namespace tabulex::engine::sql
