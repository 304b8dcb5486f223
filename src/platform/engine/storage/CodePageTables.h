#pragma once
#include <cstddef>

namespace tabulex::engine {

// Two bytes that convert together: a two-byte character of an Asian code
// page, or a letter and a combining mark that become one character (1258).
// `key` is the first byte times 256 plus the second.
struct CodePagePair {
  unsigned short key;
  const char* utf8;
};

// How one code page converts to UTF-8: each byte alone (undefined bytes and
// lone lead bytes as U+FFFD), and the pairs, sorted by key, that convert
// otherwise.
struct CodePageTable {
  int number;
  bool asciiSame;  // bytes below 0x80 are themselves (not so in 864)
  const char* const* singles;  // 256 entries
  const CodePagePair* pairs;
  std::size_t pairCount;
};

// Written by tools/codepagegen from glibc's iconv (CodePageTables.cpp) and
// checked against it by the storage tests on Linux.
extern const CodePageTable kCodePageTables[];
extern const int kCodePageTableCount;

}  // namespace tabulex::engine
