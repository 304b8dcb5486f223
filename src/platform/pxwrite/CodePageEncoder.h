#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tabulex::pxwrite {

// Converts UTF-8 text to a table's code page through the reader's own
// tables (the engine's CodePageTables) read in the other direction, so that
// no iconv is needed on any system. Where several byte sequences read as the
// same text, the shortest, then the first in byte order, is written.
class CodePageEncoder {
 public:
  // Throws std::runtime_error when the reader has no table for `codePage`.
  explicit CodePageEncoder(int codePage);

  // Appends `utf8` in the code page to `out`; false (and `out` partly
  // written) when a character has no place in the code page or the text is
  // not UTF-8.
  bool encode(std::string_view utf8, std::string& out) const;

 private:
  bool asciiSame_ = true;
  // UTF-8 text of one or more characters to the bytes that read as it.
  std::unordered_map<std::string, std::string> bytesOf_;
  std::size_t longestKey_ = 0;  // in characters
};

}  // namespace tabulex::pxwrite
