#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "EngineError.h"

using tabulex::engine::CodePage;

// Single-byte code pages go through a table, others through iconv: both give
// the same UTF-8, with U+FFFD for bytes a code page does not define.
TEST(CodePage, ConvertsEachKindOfCodePageToUtf8) {
  struct Case {
    int codePage;
    std::string raw;
    std::string utf8;
  };
  const Case cases[] = {
      {1252, "\x80 ca\xF1\xF3n", "€ cañón"},
      {1252, "a\x81" "b\x8D", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},  // undefined in CP1252
      {850, "\xA5" "and\xA3 a\xA4o", "Ñandú año"},
      {437, "\x80 \x82 \x81", "Ç é ü"},
      {1251, "\xCC\xEE\xF1\xEA\xE2\xE0", "Москва"},
      {1258, "a\xEC", "á"},         // a base letter and a combining accent become one
      {932, "\x82\xA0x", "あx"},    // a double-byte character
      {1252, "sin acentos", "sin acentos"},
  };
  for (const Case& c : cases) {
    CodePage cp(c.codePage, "prueba.db");
    EXPECT_EQ(cp.toUtf8(c.raw), c.utf8) << "code page " << c.codePage;
  }
}

TEST(CodePage, UnknownCodePageNamesTheTable) {
  try {
    CodePage cp(99999, "/datos/Rara.DB");
    FAIL() << "expected an error";
  } catch (const tabulex::engine::EngineError& e) {
    EXPECT_STREQ(e.what(), "La tabla /datos/Rara.DB usa la página de códigos 99999, que este sistema no sabe convertir");
  }
}
