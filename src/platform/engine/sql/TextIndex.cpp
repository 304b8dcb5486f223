#include "TextIndex.h"

#include <algorithm>
#include <cstring>

#include "WorkerPool.h"

namespace tabulex::engine::sql {

namespace {
// Texts per bucket: a bucket's table (16 bytes a slot, at most half full)
// then fits in a processor's first-level cache.
constexpr std::size_t kPerBucket = 1024;
// Below this many texts one thread does all the passes.
constexpr std::size_t kShared = 32768;

// Calls work(part, begin, end) for `parts` even ranges of [0, n) on the pool.
template <typename Work>
void inParts(std::size_t parts, std::size_t n, const Work& work) {
  const std::size_t step = (n + parts - 1) / std::max<std::size_t>(parts, 1);
  const auto run = [&](std::size_t p) { work(p, std::min(n, p * step), std::min(n, (p + 1) * step)); };
  if (parts <= 1) {
    run(0);
    return;
  }
  WorkerPool::shared().run(parts, run);
}

std::size_t partsFor(std::size_t n) { return n >= kShared ? WorkerPool::shared().width() : 1; }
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

namespace {
// The `length` (at most 8) bytes at p as a little-endian number, read without
// a call and without reading past them.
inline std::uint64_t loadShort(const char* p, std::size_t length) {
  if (length >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  if (length >= 4) {
    // Two reads that overlap in the middle: the shared bytes agree.
    std::uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + length - 4, 4);
    return low | (std::uint64_t{high} << (8 * (length - 4)));
  }
  if (length == 0) return 0;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
  return byte(0) | byte(length / 2) | byte(length - 1);
}
}  // namespace

TextIndex::Key TextIndex::keyOf(std::string_view text) {
  const std::size_t n = text.size();
  if (n > kInline) {
    // kLong, then the eight bytes of the hash, then zeros.
    const std::uint64_t h = hash(text);
    return Key{kLong | (h << 8), static_cast<std::uint32_t>(h >> 56)};
  }
  // The length, then the text's bytes, then zeros: twelve bytes in all.
  const std::uint64_t first = loadShort(text.data(), std::min<std::size_t>(n, 8));
  const std::uint64_t second = n > 8 ? loadShort(text.data() + 8, n - 8) : 0;
  return Key{n | (first << 8), static_cast<std::uint32_t>((first >> 56) | (second << 8))};
}

std::uint64_t TextIndex::mix(const Key& key) {
  // Both ends of the result count: the high bits pick the bucket, the low
  // ones the slot.
  std::uint64_t x = key.head ^ (key.rest * 0x9E3779B97F4A7C15ull);
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ull;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ull;
  return x ^ (x >> 32);
}

TextIndex::Scattered TextIndex::scatter(const std::vector<std::string>& texts) const {
  const std::size_t m = texts.size();
  const std::size_t buckets = std::size_t{1} << bucketBits_;
  const std::size_t parts = partsFor(m);
  // Each part counts its texts per bucket, then writes them where the parts
  // before it leave off: every bucket keeps the texts' order.
  std::vector<std::vector<std::size_t>> at(parts, std::vector<std::size_t>(buckets, 0));
  inParts(parts, m, [&](std::size_t p, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) ++at[p][bucketOf(mix(keyOf(texts[k])))];
  });
  Scattered out;
  out.starts.resize(buckets + 1);
  std::size_t next = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    out.starts[b] = next;
    for (std::size_t p = 0; p < parts; ++p) {
      const std::size_t count = at[p][b];
      at[p][b] = next;
      next += count;
    }
  }
  out.starts[buckets] = next;
  out.entries.resize(m);
  inParts(parts, m, [&](std::size_t p, std::size_t begin, std::size_t end) {
    std::vector<std::size_t>& cursor = at[p];
    for (std::size_t k = begin; k < end; ++k) {
      const Key key = keyOf(texts[k]);
      out.entries[cursor[bucketOf(mix(key))]++] = Entry{key.head, key.rest, static_cast<std::uint32_t>(k)};
    }
  });
  return out;
}

template <typename Text>
const TextIndex::Entry& TextIndex::probe(std::size_t b, const Key& key, std::uint64_t h, const Text& text) const {
  const Entry* table = slots_.get() + tableStart_[b];
  const std::size_t mask = tableStart_[b + 1] - tableStart_[b] - 1;
  const bool inlined = static_cast<unsigned char>(key.head) != kLong;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const Entry& slot = table[i];
    if (slot.code == kNone) return slot;
    if (slot.holds(key) && (inlined || dictionary_[slot.code] == text())) return slot;
  }
}

TextIndex::TextIndex(const std::vector<std::string>& dictionary) : dictionary_(dictionary) {
  const std::size_t n = dictionary.size();
  while ((n >> bucketBits_) > kPerBucket) ++bucketBits_;
  const std::size_t buckets = std::size_t{1} << bucketBits_;
  const Scattered texts = scatter(dictionary);
  // Each bucket's table a power of two, at most about two thirds full.
  tableStart_.resize(buckets + 1);
  std::size_t total = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t count = texts.starts[b + 1] - texts.starts[b];
    std::size_t capacity = 4;
    while (capacity < count + count / 2 + 1) capacity *= 2;
    tableStart_[b] = total;
    total += capacity;
  }
  tableStart_[buckets] = total;
  slots_.reset(new Entry[total]);  // each bucket's thread clears its own table
  firsts_.resize(n);
  inParts(partsFor(n), buckets, [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      Entry* table = slots_.get() + tableStart_[b];
      const std::size_t mask = tableStart_[b + 1] - tableStart_[b] - 1;
      std::fill(table, table + mask + 1, Entry{0, 0, kNone});
      for (std::size_t e = texts.starts[b]; e < texts.starts[b + 1]; ++e) {
        const Entry& text = texts.entries[e];
        const Key key{text.head, text.rest};
        const Entry& slot = probe(b, key, mix(key), [&]() -> const std::string& { return dictionary_[text.code]; });
        if (slot.code == kNone) {
          const_cast<Entry&>(slot) = text;  // the table is this thread's own while it is filled
          firsts_[text.code] = text.code;
        } else {
          firsts_[text.code] = slot.code;
        }
      }
    }
  });
}

std::uint32_t TextIndex::find(std::string_view text) const {
  const Key key = keyOf(text);
  const std::uint64_t h = mix(key);
  return probe(bucketOf(h), key, h, [text] { return text; }).code;
}

std::vector<std::uint32_t> TextIndex::findAll(const std::vector<std::string>& texts) const {
  std::vector<std::uint32_t> out(texts.size());
  const Scattered asked = scatter(texts);
  const std::size_t buckets = std::size_t{1} << bucketBits_;
  inParts(partsFor(texts.size()), buckets, [&](std::size_t, std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      // The bucket's table read in order first: the processor streams it in,
      // where probing it cold would wait for nearly every slot.
      const char* table = reinterpret_cast<const char*>(slots_.get() + tableStart_[b]);
      const char* tableEnd = reinterpret_cast<const char*>(slots_.get() + tableStart_[b + 1]);
      for (const char* line = table; line < tableEnd; line += 64) __builtin_prefetch(line);
      for (std::size_t e = asked.starts[b]; e < asked.starts[b + 1]; ++e) {
        const Entry& text = asked.entries[e];
        const Key key{text.head, text.rest};
        out[text.code] = probe(b, key, mix(key), [&]() -> const std::string& { return texts[text.code]; }).code;
      }
    }
  });
  return out;
}

}  // namespace tabulex::engine::sql
