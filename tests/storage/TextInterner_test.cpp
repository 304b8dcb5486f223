#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePage.h"
#include "TextInterner.h"

using tabulex::engine::CodePage;
using tabulex::engine::TextInterner;

namespace {

// Texts that differ in one byte at every position and in length, around the
// lengths where the hash changes how it reads (0, 1-3, 4-7, 8-16, longer),
// including embedded zero bytes (memo texts keep them).
std::vector<std::string> nearTexts() {
  std::vector<std::string> texts;
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string base(length, 'a');
    texts.push_back(base);
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = base;
      changed[at] = 'b';
      texts.push_back(changed);
      changed[at] = '\0';
      texts.push_back(changed);
    }
  }
  return texts;
}

}  // namespace

TEST(TextInterner, EqualTextsShareACodeAndNearTextsDoNot) {
  CodePage cp(1252, "prueba.db");
  TextInterner interner;
  const std::vector<std::string> texts = nearTexts();
  std::vector<std::uint32_t> codes;
  for (const std::string& t : texts) codes.push_back(interner.intern(t, cp));
  ASSERT_EQ(interner.size(), texts.size()) << "every text is distinct";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(interner.texts()[codes[i]], texts[i]);
    // The same bytes from another buffer find the same code.
    const std::string copy = texts[i];
    EXPECT_EQ(interner.intern(copy, cp), codes[i]) << i;
    EXPECT_EQ(interner.find(copy, TextInterner::hashOf(copy)), codes[i]) << i;
  }
  EXPECT_EQ(interner.size(), texts.size()) << "a text met again is not added again";
  // Each raw text is kept as it came, in code order.
  std::size_t seen = 0;
  interner.forEachRaw([&](std::uint32_t code, std::string_view raw) {
    EXPECT_EQ(code, seen++);
    EXPECT_EQ(raw, texts[code]);
  });
  EXPECT_EQ(seen, texts.size());
  EXPECT_EQ(interner.find("zz", TextInterner::hashOf("zz")), TextInterner::kNone);
}

TEST(TextInterner, KeepsCodesWhileTheTableGrowsAndConvertsOnce) {
  CodePage cp(1252, "prueba.db");
  TextInterner interner;
  const int distinct = 100000;  // many doublings of the slot table
  std::vector<std::uint32_t> codes;
  for (int i = 0; i < distinct; ++i)
    codes.push_back(interner.intern("Ni\xF1o " + std::to_string(i), cp, static_cast<std::uint32_t>(2 * i)));
  for (int i = distinct - 1; i >= 0; --i)
    ASSERT_EQ(interner.intern("Ni\xF1o " + std::to_string(i), cp, 7), codes[static_cast<std::size_t>(i)]);
  ASSERT_EQ(interner.size(), static_cast<std::size_t>(distinct));
  EXPECT_EQ(interner.texts()[codes[42]], "Niño 42") << "stored in UTF-8";
  EXPECT_EQ(interner.firstRows()[codes[42]], 84u) << "the row where the text was first met";
}
