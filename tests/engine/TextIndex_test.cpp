// The text numbering behind text join keys: dense numbers in order of first
// sight, equal texts one number, through the table's growth.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "sql/TextIndex.h"

namespace tabulex::engine::sql {
namespace {

TEST(TextIndexTest, NumbersDistinctTextsInOrderOfFirstSightThroughGrowth) {
  // Started far too small, so the table grows many times while texts come in.
  for (const std::size_t expected : {std::size_t{0}, std::size_t{1}, std::size_t{5000}}) {
    TextIndex index(expected);
    std::unordered_map<std::string, std::uint32_t> reference;
    std::vector<std::string> texts{"", "a", "a ", std::string("\0b", 2), std::string(300, 'z')};
    for (int k = 0; k < 3000; ++k) texts.push_back("0100" + std::to_string(k * 7919 % 2000));
    for (const std::string& text : texts) {
      const auto [it, inserted] = reference.try_emplace(text, static_cast<std::uint32_t>(reference.size()));
      EXPECT_EQ(index.insert(text), it->second) << "«" << text << "», " << expected;
    }
    EXPECT_EQ(index.size(), reference.size());
    for (const auto& [text, id] : reference) {
      EXPECT_EQ(index.find(text), id) << text;
      EXPECT_EQ(index.find(text, TextIndex::hash(text)), id) << text;
    }
    for (const std::string& missing : std::vector<std::string>{"b", "0100", "01002000", std::string(299, 'z'), std::string("\0", 1)})
      EXPECT_EQ(index.find(missing), TextIndex::kNone) << missing;
  }
}

}  // namespace
}  // namespace tabulex::engine::sql
