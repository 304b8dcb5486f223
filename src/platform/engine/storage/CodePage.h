#pragma once
#include <string>
#include <string_view>

namespace tabulex::engine {

struct CodePageTable;

// Converts text from a table's code page to UTF-8 through the tables that
// tools/codepagegen wrote from glibc's iconv (CodePageTables), the same on
// every system. Bytes the code page does not define become U+FFFD rather
// than stopping the read.
class CodePage {
 public:
  // Throws EngineError when the code page has no table.
  CodePage(int codePage, const std::string& tablePath);

  int number() const { return number_; }
  // Whether `codePage` can be converted here.
  static bool known(int codePage);
  std::string toUtf8(std::string_view text) const;

 private:
  int number_;
  const CodePageTable* table_;
};

}  // namespace tabulex::engine
