#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "CodePageTables.h"
#include "EngineError.h"

#ifndef _WIN32
#include <iconv.h>

#include <cerrno>
#include <random>
#endif

using tabulex::engine::CodePage;

// Single bytes, two-byte characters and a letter with its combining mark:
// U+FFFD for bytes a code page does not define.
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
      {1258, "A\x81", "A\xEF\xBF\xBD"},  // the letter held for a mark is kept before an undefined byte
      {1255, "\xF9\xCC\xD1", "\xEF\xAC\xAC"},  // shin, dagesh and shin dot: one character
      {932, "\x82\xA0x", "あx"},    // a double-byte character
      {1051, "Espa\xB7ol \xC4", "Español á"},  // HP Roman-8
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

#ifndef _WIN32
namespace {

// What glibc's iconv makes of `bytes`, undefined bytes as U+FFFD one at a
// time: the reference the tables were written from.
std::string byIconv(int codePage, const std::string& bytes) {
  const std::string name = codePage == 1051 ? "HP-ROMAN8" : "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << codePage;
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // A letter the converter holds back for a mark that may follow (1255,
      // 1258) is written before the replacement, not dropped with it.
      dst = buffer;
      outLeft = sizeof buffer;
      iconv(cd, nullptr, nullptr, &dst, &outLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      out.append("\xEF\xBF\xBD");
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &outLeft);
  out.append(buffer, static_cast<size_t>(dst - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

// The tables stand in for iconv on every system: on random texts of every
// code page they give what iconv gives, byte for byte, so tables written on
// Linux read the same everywhere.
TEST(CodePage, TablesGiveWhatIconvGivesOnRandomTexts) {
  std::mt19937 random(20261213);
  ASSERT_GE(tabulex::engine::kCodePageTableCount, 20);
  for (int t = 0; t < tabulex::engine::kCodePageTableCount; ++t) {
    const int number = tabulex::engine::kCodePageTables[t].number;
    CodePage cp(number, "prueba.db");
    for (int n = 0; n < 300; ++n) {
      std::string text(1 + random() % 24, '\0');
      for (char& c : text) c = static_cast<char>(n % 3 == 0 ? 0x20 + random() % 0x60 : 1 + random() % 255);
      ASSERT_EQ(cp.toUtf8(text), byIconv(number, text)) << "code page " << number << " text " << ::testing::PrintToString(text);
    }
  }
}
#endif
