/*
 * Builds a reverse map from UTF-8 text to code-page bytes out of the engine's decoding table, then
 * converts strings by greedy longest match against that map. The constructor fills the map in a
 * fixed order: single bytes first, then two-byte and three-byte sequences. Only the first entry
 * for a given text is kept. encode copies ASCII straight through when the table allows it.
 * Otherwise it gathers up to longestKey_ characters and tries the longest prefix first.
 */
#include "CodePageEncoder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "CodePageTables.h"

namespace tabulex::pxwrite {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // what the reader shows for an undefined byte

// Length of the UTF-8 character that starts with `lead`, 0 when it cannot start one.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Counts characters by their lead bytes. A byte that cannot lead counts as one character, so the
// loop always advances; "añ" (61 C3 B1) gives 2.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++n) {
    const std::size_t len = utf8Length(static_cast<unsigned char>(utf8[i]));
    i += len == 0 ? 1 : len;
  }
  return n;
}

}  // namespace

CodePageEncoder::CodePageEncoder(int codePage) {
  const engine::CodePageTable* table = nullptr;
  for (int i = 0; i < engine::kCodePageTableCount; ++i)
    if (engine::kCodePageTables[i].number == codePage) table = &engine::kCodePageTables[i];
  if (!table) throw std::runtime_error("página de códigos no admitida: CP" + std::to_string(codePage));
  asciiSame_ = table->asciiSame;
  // Shorter sequences first, each kind in byte order: the first to claim a text keeps it.
  const auto add = [&](std::string_view text, std::string bytes) {
    // Empty texts and texts that read as the replacement are skipped, so an undefined byte is
    // never chosen to write a character.
    if (text.empty() || text == kReplacement) return;
    // emplace leaves an existing entry untouched, which is how the first claim keeps a text;
    // longestKey_ grows only for new keys.
    if (bytesOf_.emplace(std::string(text), std::move(bytes)).second)
      longestKey_ = std::max(longestKey_, characters(text));
  };
  for (int b = 0; b < 256; ++b) add(table->singles[b], std::string(1, static_cast<char>(b)));
  const auto addSequences = [&](const engine::CodePageSequence* seq, std::size_t count, int length) {
    for (std::size_t i = 0; i < count; ++i) {
      std::string bytes;
      // The key holds the sequence in its low `length` bytes, most significant first: key 0x8140
      // with length 2 gives bytes 0x81 then 0x40.
      for (int k = length - 1; k >= 0; --k) bytes.push_back(static_cast<char>((seq[i].key >> (8 * k)) & 0xFF));
      add(seq[i].utf8, std::move(bytes));
    }
  };
  addSequences(table->pairs, table->pairCount, 2);
  addSequences(table->triples, table->tripleCount, 3);
}

bool CodePageEncoder::encode(std::string_view utf8, std::string& out) const {
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (asciiSame_ && static_cast<unsigned char>(utf8[i]) < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    // The longest run of characters that has bytes of its own wins.
    std::size_t ends[8];
    std::size_t count = 0;
    // The lookahead is capped at 8 because ends has eight slots, even if longestKey_ is larger.
    for (std::size_t at = i; count < longestKey_ && count < 8 && at < utf8.size(); ++count) {
      const std::size_t len = utf8Length(static_cast<unsigned char>(utf8[at]));
      // An invalid lead or a character cut off at the end stops the gathering; with count still 0
      // nothing is looked up and encode returns false.
      if (len == 0 || at + len > utf8.size()) break;
      for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(utf8[at + k]) & 0xC0) != 0x80) return false;
      at += len;
      ends[count] = at;
    }
    bool found = false;
    // Tries prefixes from the most characters down to one, so a multi-character sequence beats the
    // bytes of its parts.
    for (std::size_t n = count; n > 0 && !found; --n) {
      const auto it = bytesOf_.find(std::string(utf8.substr(i, ends[n - 1] - i)));
      if (it != bytesOf_.end()) {
        out += it->second;
        i = ends[n - 1];
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace tabulex::pxwrite
