#pragma once
#include <iconv.h>

#include <string>
#include <string_view>

namespace tabulex::engine {

// Converts text from a table's code page to UTF-8 (glibc iconv). Bytes the
// code page does not define become U+FFFD rather than stopping the read.
// Single-byte code pages convert through a table of the 128 upper bytes,
// built once with iconv: tables of names convert hundreds of thousands of
// texts.
class CodePage {
 public:
  // Throws EngineError when iconv does not know the code page.
  CodePage(int codePage, const std::string& tablePath);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  int number() const { return number_; }
  // Whether `codePage` can be converted here.
  static bool known(int codePage);
  std::string toUtf8(std::string_view text);

 private:
  std::string convert(std::string_view text);  // through iconv
  void buildTable();

  int number_;
  iconv_t cd_;
  bool byTable_ = false;
  char upper_[128][4] = {};           // UTF-8 of bytes 0x80..0xFF
  unsigned char upperLength_[128] = {};
};

}  // namespace tabulex::engine
