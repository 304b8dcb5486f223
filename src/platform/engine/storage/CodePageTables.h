#pragma once
#include <cstddef>
#include <cstdint>

namespace tabulex::engine {

// Two or three bytes that convert together: a two-byte character of an
// Asian code page, or a letter and one or two combining marks that become
// one character (1255, 1258). `key` holds the bytes, first byte highest.
struct CodePageSequence {
  std::uint32_t key;
  const char* utf8;
};

// How one code page converts to UTF-8: each byte alone (undefined bytes and
// lone lead bytes as U+FFFD), and the pairs and triples, sorted by key, that
// convert otherwise; the longest that matches is taken.
struct CodePageTable {
  int number;
  bool asciiSame;  // bytes below 0x80 are themselves (not so in 864)
  const char* const* singles;  // 256 entries
  const CodePageSequence* pairs;
  std::size_t pairCount;
  const CodePageSequence* triples;
  std::size_t tripleCount;
};

// Written by tools/codepagegen from glibc's iconv (CodePageTables.cpp) and
// checked against it by the storage tests on Linux.
extern const CodePageTable kCodePageTables[];
extern const int kCodePageTableCount;

}  // namespace tabulex::engine
