// What the table writer does beyond copying pxlib: values pxlib writes wrong
// or cannot hold, block sizes, and tables larger than 65,535 blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "EngineError.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"

using namespace tabulex;
using pxwrite::PxDate;
using pxwrite::PxField;
using pxwrite::PxValue;

namespace {

int headerByte(const std::string& path, int offset) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(offset);
  return in.get();
}

std::string throwsWhat(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(nada)";
}

}  // namespace

// pxlib loses or misplaces the digits of a decimal text without a point
// (99 with no decimals became 0, -3 with one decimal -0).
TEST(WriterBlocks, DecimalsWithoutAPointKeepTheirValue) {
  struct Case {
    int decimals;
    PxValue value;
    double expected;
  };
  const std::vector<Case> cases = {
      {0, std::string("99"), 99},          {0, std::string("-12"), -12},       {1, std::string("-3"), -3},
      {0, std::string("12.75"), 12},       {2, std::string("+4"), 4},          {0, std::int64_t(123456), 123456},
      {0, 77.9, 78},                       {3, std::string("-0.0625"), -0.062}, {1, std::string(".5"), 0.5},
      {0, std::string(std::string(32, '9')), 1e32},
  };
  TempDir dir;
  const std::string path = dir.file("Bcd.DB");
  {
    std::vector<PxField> fields;
    std::vector<PxValue> row;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      fields.push_back({"D" + std::to_string(i), '#', cases[i].decimals});
      row.push_back(cases[i].value);
    }
    pxwrite::ParadoxWriter w(path, fields);
    w.append(row);
  }
  const auto t = engine::readParadoxTable(path, {});
  ASSERT_EQ(t->rowCount, 1u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(t->columns[i].isNull(0));
    EXPECT_DOUBLE_EQ(t->columns[i].floatAt(0), cases[i].expected);
  }
}

// Values a field cannot hold are refused with the reason, and the refused
// row leaves no trace; pxlib wrapped them round or wrote a null.
TEST(WriterBlocks, ValuesAFieldCannotHoldAreRefused) {
  struct Case {
    PxField field;
    PxValue value;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {{"Corto", 'S', 2}, std::int64_t(32768), "no cabe en 2 bytes"},
      {{"Corto", 'S', 2}, std::int64_t(-32768), "no cabe en 2 bytes"},
      {{"Largo", 'I', 4}, std::int64_t(-2147483648LL), "no cabe en 4 bytes"},
      {{"Largo", 'I', 4}, std::int64_t(1) << 40, "no cabe en 4 bytes"},
      {{"Fecha", 'D', 4}, PxDate{2023, 2, 29}, "no existe"},
      {{"Fecha", 'D', 4}, PxDate{0, 1, 1}, "no existe"},
      {{"Fecha", 'D', 4}, PxDate{2024, 13, 1}, "no existe"},
      {{"Monto", 'N', 8}, std::nan(""), "no es un número finito"},
      {{"Monto", '$', 8}, HUGE_VAL, "no es un número finito"},
      {{"Dec", '#', 30}, std::string("123"), "más de 2 cifras enteras"},
      {{"Dec", '#', 2}, std::string("1.2.3"), "no es un número decimal"},
      {{"Dec", '#', 2}, std::string(""), "no es un número decimal"},
      {{"Texto", 'A', 10}, std::string("Привет"), "no cabe en la página de códigos"},
      {{"Texto", 'A', 3}, std::string("Años"), "demasiado largo"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string path = dir.file("Malo.DB");
    {
      pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, c.field});
      w.append({std::int64_t(1), std::monostate{}});
      const std::string what = throwsWhat([&] { w.append({std::int64_t(2), c.value}); });
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_NE(what.find(path), std::string::npos) << what;
      w.append({std::int64_t(3), std::monostate{}});
    }
    const auto t = engine::readParadoxTable(path, {});
    ASSERT_EQ(t->rowCount, 2u);
    EXPECT_EQ(t->columns[0].intAt(0), 1);
    EXPECT_EQ(t->columns[0].intAt(1), 3);
  }
}

// Field names are stored in the table's code page, so that they read back
// as written (pxlib stored them as UTF-8 whatever the code page).
TEST(WriterBlocks, FieldNamesInTheTablesCodePage) {
  TempDir dir;
  for (int codePage : {1252, 850, 437}) {
    SCOPED_TRACE(codePage);
    const std::string path = dir.file("Nombres.DB");
    {
      pxwrite::ParadoxWriter w(path, {{"Año", 'A', 10}, {"Número", 'I', 4}}, "", codePage);
      w.append({std::string("Dos mil"), std::int64_t(1)});
    }
    const auto t = engine::readParadoxTable(path, {});
    ASSERT_EQ(t->fields.size(), 2u);
    EXPECT_EQ(t->fields[0].name, "Año");
    EXPECT_EQ(t->fields[1].name, "Número");
  }
  EXPECT_NE(throwsWhat([&] { pxwrite::ParadoxWriter(dir.file("X.DB"), {{"Имя", 'A', 10}}); }).find("Имя"),
            std::string::npos);
}

// Every block size a Paradox table may have is written as asked and read
// back whole, enciphered or not.
TEST(WriterBlocks, EveryLegalBlockSizeReadsBack) {
  TempDir dir;
  const std::vector<PxField> fields = {{"Id", 'I', 4}, {"Nombre", 'A', 30}, {"Fecha", 'D', 4}};
  for (int kb : {1, 2, 3, 4, 8, 16, 32}) {
    for (const std::string password : {"", "kelpav7"}) {
      SCOPED_TRACE(std::to_string(kb) + " KB " + password);
      const std::string path = dir.file("B" + std::to_string(kb) + ".DB");
      const int rows = 2500;  // several blocks of every size
      {
        pxwrite::ParadoxWriter w(path, fields, password);
        w.setBlockSize(kb);
        EXPECT_EQ(w.blockSize(), kb);
        for (int i = 0; i < rows; ++i)
          w.append({std::int64_t(i), i % 7 == 0 ? PxValue() : PxValue("Fila " + std::to_string(i)),
                    PxDate{2000 + i % 20, 1 + i % 12, 1 + i % 28}});
      }
      EXPECT_EQ(headerByte(path, 5), kb);
      const auto t = engine::readParadoxTable(path, {password});
      ASSERT_EQ(t->rowCount, static_cast<std::size_t>(rows));
      for (int i : {0, 1, rows / 2, rows - 1}) {
        EXPECT_EQ(t->columns[0].intAt(static_cast<std::size_t>(i)), i);
        if (i % 7 != 0) {
          EXPECT_EQ(t->columns[1].textAt(static_cast<std::size_t>(i)), "Fila " + std::to_string(i));
        }
      }
    }
  }
}

TEST(WriterBlocks, BlockSizesThatCannotBeAreRefused) {
  TempDir dir;
  pxwrite::ParadoxWriter w(dir.file("T.DB"), {{"A", 'A', 255}, {"B", 'A', 255}, {"C", 'A', 255}, {"D", 'A', 255},
                                              {"E", 'A', 255}});
  EXPECT_NE(throwsWhat([&] { w.setBlockSize(5); }).find("tamaño de bloque no válido"), std::string::npos);
  EXPECT_NE(throwsWhat([&] { w.setBlockSize(1); }).find("no cabe en un bloque de 1 KB"), std::string::npos);
  w.setBlockSize(2);
  w.append({std::string("a"), std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}});
  EXPECT_NE(throwsWhat([&] { w.setBlockSize(4); }).find("antes de la primera fila"), std::string::npos);
}

// A table's block numbers are 16 bits: when 65,535 blocks are full the
// table moves to the next block size, and every row stays in order. The
// move comes either with the next row or with close().
TEST(WriterBlocks, TableOutgrowingItsBlocksMovesToLargerOnes) {
  TempDir dir;
  const std::string path = dir.file("Grande.DB");
  // One 1018-byte record fills a 1 KB block.
  const std::vector<PxField> fields = {{"Id", 'I', 4}, {"A", 'A', 255}, {"B", 'A', 255}, {"C", 'A', 255},
                                       {"D", 'A', 249}};
  for (const int rows : {65535 + 1, 65535 + 3}) {
    SCOPED_TRACE(rows);
    {
      pxwrite::ParadoxWriter w(path, fields, "kelpav7");
      w.setBlockSize(1);
      for (int i = 0; i < rows; ++i)
        w.append({std::int64_t(i), std::string(i % 1000 == 0 ? "mil" : "x"), std::monostate{}, std::monostate{},
                  std::string("fin")});
      w.close();
      EXPECT_EQ(w.blockSize(), 2);
    }
    EXPECT_EQ(headerByte(path, 5), 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".bloques"));
    const auto t = engine::readParadoxTable(path, {"kelpav7"});
    ASSERT_EQ(t->rowCount, static_cast<std::size_t>(rows));
    for (int i : {0, 1, 65534, 65535, rows - 1}) {
      EXPECT_EQ(t->columns[0].intAt(static_cast<std::size_t>(i)), i);
      EXPECT_EQ(t->columns[4].textAt(static_cast<std::size_t>(i)), "fin");
    }
    EXPECT_EQ(t->columns[1].textAt(65000), "mil");
  }
}
