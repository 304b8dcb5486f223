#include <gtest/gtest.h>

#include <filesystem>

#include "ParadoxReader.h"
#include "TempDir.h"

using tabulex::engine::readParadoxTable;
namespace fs = std::filesystem;

namespace {
const std::string kMemoTable =
    std::string(TABULEX_FIXTURES_DIR) + "/paradox-damaged/10_valid_memo__build_mb_block_list_stack_smash";
}

TEST(MemoFile, MissingMemoFileSkipsTheFieldWithANote) {
  TempDir dir;
  fs::copy_file(kMemoTable + ".db", dir.file("Notas.DB"));
  const auto t = readParadoxTable(dir.file("Notas.DB"), {});
  EXPECT_EQ(t->rowCount, 40u);
  EXPECT_EQ(t->fieldIndex("Note"), -1);
  EXPECT_EQ(t->fieldIndex("Id"), 0);
  ASSERT_EQ(t->notes.size(), 1u);
  EXPECT_NE(t->notes[0].find("\"Note\""), std::string::npos) << t->notes[0];
}

TEST(MemoFile, MemoFileFoundInAnyCaseAndCutShortGivesNullsWithANote) {
  TempDir dir;
  fs::copy_file(kMemoTable + ".db", dir.file("Notas.db"));
  // Only the first 8 KB: the small memos' block survives, the large ones' do not.
  fs::copy_file(kMemoTable + ".mb", dir.file("NOTAS.MB"));
  fs::resize_file(dir.file("NOTAS.MB"), 8192);
  const auto t = readParadoxTable(dir.file("Notas.db"), {});
  const int note = t->fieldIndex("Note");
  ASSERT_GE(note, 0);
  const auto& col = t->columns[static_cast<std::size_t>(note)];
  std::size_t nulls = 0;
  for (std::size_t r = 0; r < t->rowCount; ++r) nulls += col.isNull(r) ? 1 : 0;
  EXPECT_FALSE(col.isNull(0));
  EXPECT_FALSE(col.isNull(1)) << "a memo in the surviving block";
  EXPECT_GT(nulls, 0u);
  ASSERT_EQ(t->notes.size(), 1u);
  EXPECT_NE(t->notes[0].find(std::to_string(nulls) + " valores del campo \"Note\""), std::string::npos) << t->notes[0];
  EXPECT_NE(t->notes[0].find("NOTAS.MB"), std::string::npos) << t->notes[0];
}
