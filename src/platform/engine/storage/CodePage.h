#pragma once
#include <iconv.h>

#include <string>
#include <string_view>

namespace tabulex::engine {

// Converts text from a table's code page to UTF-8 (glibc iconv). Bytes the
// code page does not define become U+FFFD rather than stopping the read.
class CodePage {
 public:
  // Throws EngineError when iconv does not know the code page.
  CodePage(int codePage, const std::string& tablePath);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  int number() const { return number_; }
  std::string toUtf8(std::string_view text);

 private:
  int number_;
  iconv_t cd_;
};

}  // namespace tabulex::engine
