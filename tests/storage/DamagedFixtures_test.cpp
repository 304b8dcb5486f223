#include <gtest/gtest.h>

#include <string>

#include "EngineError.h"
#include "ParadoxReader.h"

using tabulex::engine::EngineError;
using tabulex::engine::readParadoxTable;

namespace {

std::string fixture(const std::string& name) {
  return std::string(TABULEX_FIXTURES_DIR) + "/paradox-damaged/" + name;
}

struct DamagedCase {
  const char* file;
  const char* fault;  // words the message must contain
};

}  // namespace

TEST(DamagedFixtures, EachDamagedFileIsRejectedNamingFileAndFault) {
  const DamagedCase cases[] = {
      {"05_number_size17__PX_get_data_double_stack_smash.db", "tamaño de 17 bytes"},
      {"06_block_chain_cycle__build_primary_index_hang.db", "apunta a sí mismo"},
      {"07_truncated__double_free_fmemopen.db", "solo tiene sitio para 52"},
      {"08_tablename_unterminated__get_px_head_strlen_overread.db", "no termina"},
      {"09_long_field_size1__PX_get_data_long_heap_overread.db", "tamaño de 3 bytes"},
      {"09b_short_field_small__PX_get_data_short_heap_overread.db", "no válido para su tipo"},
      {"11_numrecords_2G__naive_loop_94s.db", "2147483647 registros"},
      {"12_adddatasize_too_big__silent_wrong_rows.db", "tamaño de datos no válido"},
      {"12b_adddatasize_negative__silent_wrong_rows.db", "tamaño de datos no válido"},
      {"13_bad_bcd__PX_get_data_bcd_leak.db", "tamaño de datos no válido"},
  };
  for (const DamagedCase& c : cases) {
    const std::string path = fixture(c.file);
    try {
      const auto t = readParadoxTable(path, {});
      ADD_FAILURE() << c.file << " was read as " << t->rowCount << " rows";
    } catch (const EngineError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << c.file << ": " << message;
    }
  }
}

TEST(DamagedFixtures, NullDatesAndLongsReadAsNull) {
  const auto t = readParadoxTable(fixture("01_valid_null_date__PX_get_data_long_8byte_read.db"), {});
  ASSERT_EQ(t->rowCount, 30u);
  const int closed = t->fieldIndex("Closed");
  const int custId = t->fieldIndex("CustId");
  ASSERT_GE(closed, 0);
  ASSERT_GE(custId, 0);
  int nullDates = 0;
  for (std::size_t r = 0; r < t->rowCount; ++r) {
    const auto& col = t->columns[static_cast<std::size_t>(closed)];
    if (col.isNull(r)) ++nullDates;
    else EXPECT_GT(col.intAt(r), -719162) << "a real date, not pxlib's -2147483648";
  }
  EXPECT_GT(nullDates, 0);
  EXPECT_LT(nullDates, 30);
}

TEST(DamagedFixtures, FullWidthAlphaAtRecordEndReadsWhole) {
  const auto t = readParadoxTable(fixture("02_valid_full_alpha_at_record_end__PX_get_data_alpha_overread1.db"), {});
  ASSERT_EQ(t->rowCount, 5u);
  const int note = t->fieldIndex("Note");
  ASSERT_EQ(note, static_cast<int>(t->fields.size()) - 1);
  for (std::size_t r = 0; r < t->rowCount; ++r)
    EXPECT_EQ(t->columns[static_cast<std::size_t>(note)].textAt(r), "x€y") << r;
  // The binary field before it is a column that says what it holds.
  const int raw = t->fieldIndex("Raw");
  ASSERT_GE(raw, 0);
  for (std::size_t r = 0; r < t->rowCount; ++r) {
    const auto& column = t->columns[static_cast<std::size_t>(raw)];
    if (!column.isNull(r)) {
      EXPECT_EQ(column.textAt(r).substr(0, 10), "(binario, ") << r;
    }
  }
  EXPECT_TRUE(t->notes.empty());
  EXPECT_DOUBLE_EQ(t->columns[static_cast<std::size_t>(t->fieldIndex("Code"))].floatAt(1), -11.01);
}

TEST(DamagedFixtures, EuroInOneAndFortyCharacterFields) {
  const auto one = readParadoxTable(fixture("03_valid_euro_in_A1__PX_get_data_alpha_heap_write1.db"), {});
  const int flag = one->fieldIndex("Flag");
  ASSERT_GE(flag, 0);
  bool euro = false;
  for (std::size_t r = 0; r < one->rowCount; ++r)
    euro = euro || (!one->columns[static_cast<std::size_t>(flag)].isNull(r) &&
                    one->columns[static_cast<std::size_t>(flag)].textAt(r) == "€");
  EXPECT_TRUE(euro);

  const auto forty = readParadoxTable(fixture("04_valid_40_euro_in_A40__PX_get_data_alpha_fails_E2BIG.db"), {});
  const int descr = forty->fieldIndex("Descr");
  ASSERT_GE(descr, 0);
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "€";
  bool found = false;
  for (std::size_t r = 0; r < forty->rowCount; ++r)
    found = found || forty->columns[static_cast<std::size_t>(descr)].textAt(r) == expected;
  EXPECT_TRUE(found);
}

TEST(DamagedFixtures, MemoTextComesFromLeaderAndMemoFile) {
  const auto t = readParadoxTable(fixture("10_valid_memo__build_mb_block_list_stack_smash.db"), {});
  ASSERT_EQ(t->rowCount, 40u);
  const int note = t->fieldIndex("Note");
  ASSERT_GE(note, 0) << (t->notes.empty() ? "" : t->notes.front());
  EXPECT_TRUE(t->notes.empty()) << t->notes.front();
  const auto& col = t->columns[static_cast<std::size_t>(note)];
  EXPECT_EQ(col.textAt(0), "abcde");  // short enough to live in the leader
  // The others are cyclic runs of the alphabet stored in the .MB file.
  for (std::size_t r = 1; r < t->rowCount; ++r) {
    const std::string_view text = col.textAt(r);
    ASSERT_GT(text.size(), 10u) << r;
    for (std::size_t i = 1; i < text.size(); ++i)
      ASSERT_EQ((text[i - 1] - 'a' + 1) % 26, text[i] - 'a') << "row " << r << " at " << i;
  }
}
