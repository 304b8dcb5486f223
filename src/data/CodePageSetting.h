#pragma once
#include <QString>

namespace tabulex {

// The code page the source tables' texts are read in, for every table,
// whatever their headers say: for folders whose headers name none or the
// wrong one. It lives beside the password (organisation and application
// "Tabulex", key "engine/codepage"); empty, the start, trusts each header.
class CodePageSetting {
 public:
  // 0 when the setting is empty (trust the headers). Throws
  // std::runtime_error, in Spanish, when it holds no code page this system
  // can read.
  static int codePage();
  static void setCodePage(int codePage);  // 0 empties it

  // The number in `text` ("1252", " 850 ") when it names a code page this
  // system can read; 0 for an empty text; -1 otherwise.
  static int parse(const QString& text);

  static const char* const kKey;
};

}  // namespace tabulex
