// The text lookup behind text join keys: a text's number is the code of its
// first entry in the indexed dictionary, equal texts share it, and a text the
// dictionary lacks has none, whether one thread fills the table or several.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Column.h"
#include "sql/KeyMapBuilder.h"
#include "sql/TextIndex.h"

namespace tabulex::engine::sql {
namespace {

// Texts with repeats, odd bytes, lengths around the hash's 8-byte steps and
// around the longest text a slot holds itself (11 bytes); `shift` moves the
// generated numbers, so that two dictionaries share only some texts.
std::vector<std::string> dictionaryOf(std::size_t count, int shift) {
  std::vector<std::string> texts{"",           "a",           "a ",           std::string("\0b", 2), std::string(300, 'z'),
                                 "12345678",   "123456789",   "abcdefghijk",  "abcdefghijkl",        "abcdefghijkX",
                                 "abcdefghijklmnopX", "abcdefghijklmnopY"};
  for (std::size_t k = 0; texts.size() < count; ++k)
    texts.push_back("0100" + std::to_string((k * 7919 + static_cast<std::size_t>(shift)) % (count * 3 / 4 + 1)));
  texts.resize(count);
  return texts;
}

std::unordered_map<std::string, std::uint32_t> firstCodes(const std::vector<std::string>& texts) {
  std::unordered_map<std::string, std::uint32_t> first;
  for (std::uint32_t k = 0; k < texts.size(); ++k) first.try_emplace(texts[k], k);
  return first;
}

TEST(TextIndexTest, NumbersEachTextByItsFirstEntryWithOneThreadOrSeveral) {
  // Small: one table; large: one table per thread of the pool, filled at once.
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{3000}, std::size_t{90000}}) {
    const auto texts = dictionaryOf(size, 0);
    const auto first = firstCodes(texts);
    const TextIndex index(texts);
    ASSERT_EQ(index.firsts().size(), texts.size());
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::uint32_t expected = first.at(texts[k]);
      if ((index.firsts()[k] != expected || index.find(texts[k]) != expected) && ++wrong <= 5)
        ADD_FAILURE() << "«" << texts[k] << "» at " << k << ", size " << size;
    }
    EXPECT_EQ(wrong, 0u);
    const std::vector<std::string> missing{"b", "0100", "01001234567", std::string(299, 'z'), std::string("\0", 1), "1234567",
                                           "abcdefghij", "abcdefghijklmnopZ", std::string("abcdefghijk\0", 12)};
    for (const std::string& text : missing) EXPECT_EQ(index.find(text), TextIndex::kNone) << text << ", size " << size;
    // Many lookups at once (hashed ahead, prefetched) give what one by one gives.
    auto asked = dictionaryOf(size + 50, 17);
    asked.insert(asked.end(), missing.begin(), missing.end());
    const auto found = index.findAll(asked);
    ASSERT_EQ(found.size(), asked.size());
    for (std::size_t k = 0; k < asked.size(); ++k) {
      const auto it = first.find(asked[k]);
      if (found[k] != (it == first.end() ? TextIndex::kNone : it->second) && ++wrong <= 5)
        ADD_FAILURE() << "findAll «" << asked[k] << "», size " << size;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// Texts one byte apart, at every length around the 11 bytes a slot holds
// and every position, each its own entry: no byte may go unread.
TEST(TextIndexTest, TextsOneByteApartAreDifferentTextsAtEveryLengthAndPosition) {
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::uint32_t> seen;
  const auto add = [&](const std::string& text) {
    if (seen.try_emplace(text, static_cast<std::uint32_t>(texts.size())).second) texts.push_back(text);
  };
  for (std::size_t length = 0; length <= 19; ++length) {
    const std::string base(length, 'a');
    add(base);
    add(base + std::string(1, '\0'));
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = base;
      other[at] = 'b';
      add(other);
      other[at] = '\0';
      add(other);
    }
  }
  const TextIndex index(texts);
  for (std::uint32_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(index.firsts()[k], k) << "«" << texts[k] << "» (" << texts[k].size() << " bytes)";
    EXPECT_EQ(index.find(texts[k]), k) << "«" << texts[k] << "» (" << texts[k].size() << " bytes)";
  }
}

Column textColumn(const std::vector<std::string>& texts) {
  Column column(DataType::Text);
  for (const std::string& text : texts) column.addToDictionary(text);
  return column;
}

// Two entries meet exactly when their texts are equal: the left entry's
// number is the right one's, and no right entry of another text has it; a
// right entry may go unnumbered only when no left entry holds its text.
TEST(KeyMapTest, EntriesMeetExactlyWhenTheirTextsAreEqualWhicheverSideIsIndexed) {
  struct Case {
    const char* what;
    std::size_t left, right;
    int leftShift, rightShift;
  };
  const Case cases[] = {
      {"left smaller", 40, 400, 0, 3},
      {"right smaller", 400, 40, 1, 0},
      {"same size", 3000, 3000, 0, 5},
      {"empty left", 0, 50, 0, 0},
      {"empty right", 50, 0, 0, 0},
      {"large, several threads", 70000, 90000, 2, 9},
  };
  for (const Case& c : cases) {
    const Column left = textColumn(dictionaryOf(c.left, c.leftShift));
    const Column right = textColumn(dictionaryOf(c.right, c.rightShift));
    const auto map = buildKeyMap(left, right);
    ASSERT_EQ(map->leftIds.size(), c.left) << c.what;
    ASSERT_EQ(map->rightIds.size(), c.right) << c.what;
    const auto leftTexts = firstCodes(left.dictionary());
    std::unordered_map<std::string, std::uint32_t> idOfText;
    std::unordered_map<std::uint32_t, std::string> textOfId;
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < c.right; ++k) {
      const std::string& text = right.dictionary()[k];
      const std::uint32_t id = map->rightIds[k];
      // Unnumbered only when no left entry could ever meet it.
      const bool fits = id == TextIndex::kNone
                            ? !leftTexts.count(text)
                            : id < map->distinct && idOfText.try_emplace(text, id).first->second == id &&
                                  textOfId.try_emplace(id, text).first->second == text;
      if (!fits && ++wrong <= 5) ADD_FAILURE() << c.what << ": right «" << text << "» numbered " << id;
    }
    for (std::size_t k = 0; k < c.left; ++k) {
      const std::string& text = left.dictionary()[k];
      const std::uint32_t id = map->leftIds[k];
      const auto it = idOfText.find(text);
      const bool fits = it != idOfText.end() ? id == it->second
                                             : id == TextIndex::kNone || (id < map->distinct && !textOfId.count(id));
      if (!fits && ++wrong <= 5) ADD_FAILURE() << c.what << ": left «" << text << "» numbered " << id;
    }
    EXPECT_EQ(wrong, 0u) << c.what;
  }
}

}  // namespace
}  // namespace tabulex::engine::sql
