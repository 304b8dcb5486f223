#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::engine::sql {

// Finds the entries of one column's text dictionary by text. A text's number
// is the code of its first entry, so equal texts share one number and the
// numbers need no counter: threads can number different texts at once and
// the result is the same whatever their number.
//
// A few hundred thousand keys in one table would miss the cache at every
// step. The texts are first sorted by hash into buckets of about a thousand
// (as many passes over the texts in order, on the engine's pool), then each
// bucket gets a small table of its own that stays in the processor's cache
// while it is filled or probed; a batch of lookups goes through the same
// buckets. A short text (the usual key: a registration number) is held in its
// slot, so no string is read while probing; a longer one holds its hash there
// and is confirmed against the dictionary.
class TextIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Indexes `dictionary`, which must outlive the index.
  explicit TextIndex(const std::vector<std::string>& dictionary);

  static std::uint64_t hash(std::string_view text);

  // firsts()[k]: the code of the first entry whose text is entry k's.
  const std::vector<std::uint32_t>& firsts() const { return firsts_; }
  std::vector<std::uint32_t> takeFirsts() { return std::move(firsts_); }

  // The code of the first entry holding `text`, kNone when none does.
  std::uint32_t find(std::string_view text) const;
  // find() of every text of `texts`, bucket by bucket.
  std::vector<std::uint32_t> findAll(const std::vector<std::string>& texts) const;

 private:
  // Up to kInline bytes: their length, then the text, then zeros; longer:
  // kLong, then the text's hash. Equal keys mean equal texts for a short text.
  static constexpr std::size_t kInline = 11;
  static constexpr unsigned char kLong = 0xFF;
  struct Key {
    std::uint64_t head;
    std::uint32_t rest;
  };
  // Sixteen bytes: four to a cache line.
  struct Entry {
    std::uint64_t head;
    std::uint32_t rest;
    std::uint32_t code;  // kNone: an empty slot
    bool holds(const Key& key) const { return head == key.head && rest == key.rest; }
  };
  // Texts grouped by bucket, each bucket's in text order.
  struct Scattered {
    std::vector<Entry> entries;
    std::vector<std::size_t> starts;  // bucket b is entries[starts[b], starts[b + 1])
  };

  static Key keyOf(std::string_view text);
  static std::uint64_t mix(const Key& key);
  std::size_t bucketOf(std::uint64_t h) const { return bucketBits_ ? static_cast<std::size_t>(h >> (64 - bucketBits_)) : 0; }
  Scattered scatter(const std::vector<std::string>& texts) const;
  // The slot of `key` in bucket `b`: its entry, or the empty one where it
  // would go. `text` gives the text, read only for a long one.
  template <typename Text>
  const Entry& probe(std::size_t b, const Key& key, std::uint64_t h, const Text& text) const;

  const std::vector<std::string>& dictionary_;
  unsigned bucketBits_ = 0;
  std::unique_ptr<Entry[]> slots_;
  std::vector<std::size_t> tableStart_;  // bucket b's table is slots_[tableStart_[b], tableStart_[b + 1])
  std::vector<std::uint32_t> firsts_;
};

}  // namespace tabulex::engine::sql
