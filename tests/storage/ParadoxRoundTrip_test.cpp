#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "EngineError.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"

using namespace tabulex;
using engine::DataType;
using engine::EngineError;
using engine::readParadoxTable;
using pxwrite::PxDate;
using pxwrite::PxField;
using pxwrite::PxValue;

namespace {

const std::vector<PxField> kAllTypes = {
    {"Nombre", 'A', 40}, {"Letra", 'A', 1}, {"Nacido", 'D', 4},  {"Corto", 'S', 2},
    {"Largo", 'I', 4},   {"Cuenta", '+', 4}, {"Monto", 'N', 8},  {"Dinero", '$', 8},
    {"Activo", 'L', 1},  {"Hora", 'T', 4},   {"Marca", '@', 8}, {"Decimal", '#', 2},
};

std::vector<PxValue> nullRow() { return std::vector<PxValue>(kAllTypes.size(), std::monostate{}); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST(ParadoxRoundTrip, EveryTypeValuesAndNulls) {
  TempDir dir;
  const std::string path = dir.file("Tipos.DB");
  const std::int64_t stamp = engine::daysFromCivil(2021, 3, 4) * 86400000LL + 13 * 3600000LL + 5 * 60000LL + 6000;
  {
    pxwrite::ParadoxWriter w(path, kAllTypes);
    w.append({std::string("José Ñúñez"), std::string("€"), PxDate{1999, 12, 31}, std::int64_t(-32767),
              std::int64_t(2147483647), std::int64_t(1), -1234.5, 99.25, true, std::int64_t(86399000), stamp,
              std::string("-12.34")});
    w.append(nullRow());
    w.append({repeat("€", 40), std::string("a"), PxDate{1, 1, 1}, std::int64_t(0), std::int64_t(-2147483647),
              std::int64_t(2), 0.0, -0.5, false, std::int64_t(0), PxDate{1960, 2, 29}, 7.0});
  }
  const auto t = readParadoxTable(path, {});
  ASSERT_EQ(t->rowCount, 3u);
  ASSERT_EQ(t->fields.size(), kAllTypes.size());
  EXPECT_EQ(t->name, "Tipos");
  EXPECT_TRUE(t->notes.empty());
  const DataType types[] = {DataType::Text,    DataType::Text,    DataType::Date,  DataType::Integer,
                            DataType::Integer, DataType::Integer, DataType::Float, DataType::Float,
                            DataType::Logical, DataType::Time,    DataType::Timestamp, DataType::Float};
  for (std::size_t i = 0; i < kAllTypes.size(); ++i) {
    EXPECT_EQ(t->fields[i].name, kAllTypes[i].name);
    EXPECT_EQ(t->fields[i].type, types[i]) << kAllTypes[i].name;
    EXPECT_EQ(t->columns[i].size(), 3u);
    EXPECT_TRUE(t->columns[i].isNull(1)) << "all-zero field must be null: " << kAllTypes[i].name;
    EXPECT_FALSE(t->columns[i].isNull(0)) << kAllTypes[i].name;
    EXPECT_FALSE(t->columns[i].isNull(2)) << "zero values are not nulls: " << kAllTypes[i].name;
  }
  EXPECT_EQ(t->fields[0].size, 40);
  const auto& c = t->columns;
  EXPECT_EQ(c[0].textAt(0), "José Ñúñez");
  EXPECT_EQ(c[1].textAt(0), "€");
  EXPECT_EQ(c[2].intAt(0), engine::daysFromCivil(1999, 12, 31));
  EXPECT_EQ(c[3].intAt(0), -32767);
  EXPECT_EQ(c[4].intAt(0), 2147483647);
  EXPECT_EQ(c[5].intAt(0), 1);
  EXPECT_DOUBLE_EQ(c[6].floatAt(0), -1234.5);
  EXPECT_DOUBLE_EQ(c[7].floatAt(0), 99.25);
  EXPECT_EQ(c[8].intAt(0), 1);
  EXPECT_EQ(c[9].intAt(0), 86399000);
  EXPECT_EQ(c[10].intAt(0), stamp);
  EXPECT_DOUBLE_EQ(c[11].floatAt(0), -12.34);

  EXPECT_EQ(c[0].textAt(2), repeat("€", 40));
  EXPECT_EQ(c[2].intAt(2), engine::daysFromCivil(1, 1, 1));
  EXPECT_EQ(c[3].intAt(2), 0);
  EXPECT_EQ(c[4].intAt(2), -2147483647);
  EXPECT_DOUBLE_EQ(c[6].floatAt(2), 0.0);
  EXPECT_DOUBLE_EQ(c[7].floatAt(2), -0.5);
  EXPECT_EQ(c[8].intAt(2), 0);
  EXPECT_EQ(c[9].intAt(2), 0);
  EXPECT_EQ(c[10].intAt(2), engine::daysFromCivil(1960, 2, 29) * 86400000LL);
  EXPECT_DOUBLE_EQ(c[11].floatAt(2), 7.0);
}

TEST(ParadoxRoundTrip, ManyBlocksKeepOrderAndInternText) {
  TempDir dir;
  const std::string path = dir.file("Largo.db");
  const int rows = 20000;  // many 2 KB blocks
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Grupo", 'A', 10}});
    for (int i = 0; i < rows; ++i) w.append({std::int64_t(i), std::string("G") + std::to_string(i % 7)});
  }
  const auto t = readParadoxTable(path, {});
  ASSERT_EQ(t->rowCount, static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    ASSERT_EQ(t->columns[0].intAt(static_cast<std::size_t>(i)), i);
    ASSERT_EQ(t->columns[1].textAt(static_cast<std::size_t>(i)), "G" + std::to_string(i % 7));
  }
  EXPECT_EQ(t->columns[1].dictionary().size(), 7u) << "each distinct text is stored once";
  EXPECT_EQ(t->columns[1].codeAt(0), t->columns[1].codeAt(7));
}

// Text columns are decoded in runs that cross blocks, with lookups batched
// ahead: nulls, repeats and new texts must still land on their own rows.
TEST(ParadoxRoundTrip, MostlyDistinctTextsWithNullsAcrossBlocks) {
  TempDir dir;
  const std::string path = dir.file("Nombres.db");
  const int rows = 3001;  // not a multiple of any run or block
  const auto name = [](int i) { return "Persona " + std::to_string(i * 7919 % 2000) + " Pérez"; };
  const auto group = [](int i) { return std::string(1, static_cast<char>('A' + i % 5)); };
  {
    pxwrite::ParadoxWriter w(path, {{"Nombre", 'A', 30}, {"Id", 'I', 4}, {"Grupo", 'A', 1}});
    for (int i = 0; i < rows; ++i)
      w.append({i % 5 == 3 ? PxValue{} : PxValue{name(i)}, std::int64_t(i), i % 11 == 0 ? PxValue{} : PxValue{group(i)}});
  }
  const auto t = readParadoxTable(path, {});
  ASSERT_EQ(t->rowCount, static_cast<std::size_t>(rows));
  const auto& names = t->columns[0];
  const auto& groups = t->columns[2];
  for (int i = 0; i < rows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    ASSERT_EQ(t->columns[1].intAt(r), i);
    ASSERT_EQ(names.isNull(r), i % 5 == 3) << i;
    if (i % 5 != 3) {
      ASSERT_EQ(names.textAt(r), name(i)) << i;
    }
    ASSERT_EQ(groups.isNull(r), i % 11 == 0) << i;
    if (i % 11 != 0) {
      ASSERT_EQ(groups.textAt(r), group(i)) << i;
    }
  }
  std::set<std::string> distinct;
  for (int i = 0; i < rows; ++i)
    if (i % 5 != 3) distinct.insert(name(i));
  EXPECT_EQ(names.dictionary().size(), distinct.size() + 1) << "each name once, and the null entry";
  EXPECT_EQ(groups.dictionary().size(), 6u);
}

TEST(ParadoxRoundTrip, TextFollowsTheTableCodePage) {
  TempDir dir;
  struct Case {
    int codePage;
    std::string text;
  };
  for (const Case& c : {Case{1252, "€ cañón"}, Case{850, "Ñandú año"}, Case{437, "Ç é ü"}}) {
    const std::string path = dir.file("cp" + std::to_string(c.codePage) + ".db");
    {
      pxwrite::ParadoxWriter w(path, {{"Texto", 'A', 20}}, std::string(), c.codePage);
      w.append({c.text});
    }
    const auto t = readParadoxTable(path, {});
    EXPECT_EQ(t->columns[0].textAt(0), c.text) << "code page " << c.codePage;
  }
}

TEST(ParadoxRoundTrip, EncryptedTableNeedsARegisteredPassword) {
  TempDir dir;
  // Several lengths: pxlib's checksum treats lengths that do not divide 256 apart.
  for (const std::string password : {"kelpav7", "k", "clave-de-dieciseis", "0123456789abcdef"}) {
    const std::string path = dir.file("Secreta.DB");
    {
      pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Nombre", 'A', 20}}, password);
      for (int i = 0; i < 500; ++i) w.append({std::int64_t(i), std::string("Alumno ") + std::to_string(i)});
    }
    std::string near = password;
    near.back() = near.back() == 'x' ? 'y' : 'x';
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{}, std::vector<std::string>{"otra", near, std::string(300, 'k')}}) {
      try {
        readParadoxTable(path, wrong);
        ADD_FAILURE() << "opened without its password " << password;
      } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("contraseña"), std::string::npos) << e.what();
      }
    }
    const auto t = readParadoxTable(path, {"otra", password});
    ASSERT_EQ(t->rowCount, 500u) << password;
    EXPECT_EQ(t->columns[0].intAt(499), 499);
    EXPECT_EQ(t->columns[1].textAt(123), "Alumno 123");
    EXPECT_NO_THROW(engine::checkParadoxPassword(path, {password}));
    EXPECT_THROW(engine::checkParadoxPassword(path, {near}), EngineError);
  }
}

TEST(ParadoxRoundTrip, PlainTableOpensWithOrWithoutPasswords) {
  TempDir dir;
  const std::string path = dir.file("Abierta.db");
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'S', 2}});
    w.append({std::int64_t(5)});
  }
  EXPECT_EQ(readParadoxTable(path, {})->columns[0].intAt(0), 5);
  EXPECT_EQ(readParadoxTable(path, {"cualquiera"})->columns[0].intAt(0), 5);
}

TEST(ParadoxRoundTrip, EmptyTableHasColumnsAndNoRows) {
  TempDir dir;
  const std::string path = dir.file("Vacia.db");
  { pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Nombre", 'A', 10}}); }
  const auto t = readParadoxTable(path, {});
  EXPECT_EQ(t->rowCount, 0u);
  ASSERT_EQ(t->columns.size(), 2u);
  EXPECT_EQ(t->columns[1].size(), 0u);
}

TEST(ParadoxWriter, RefusesValuesThatDoNotFit) {
  TempDir dir;
  pxwrite::ParadoxWriter w(dir.file("x.db"), {{"Corto", 'A', 3}, {"Fecha", 'D', 4}});
  EXPECT_THROW(w.append({std::string("demasiado"), std::monostate{}}), std::runtime_error);
  EXPECT_THROW(w.append({std::string("ok"), std::string("no es fecha")}), std::runtime_error);
  EXPECT_THROW(w.append({std::string("ok")}), std::runtime_error);
}

// A text ends at its first zero byte or fills its field; short fields are
// scanned a word at a time, so every length in fields around the word sizes,
// with bytes that sit near zero or above 0x7F, must come back whole.
TEST(ParadoxRoundTrip, TextsOfEveryLengthInFieldsOfEverySize) {
  TempDir dir;
  const std::string path = dir.file("Longitudes.db");
  const int sizes[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40};
  std::vector<PxField> fields;
  for (int size : sizes) fields.push_back({"A" + std::to_string(size), 'A', size});
  // Row r holds in each field a text of length r mod (size + 1): "\x01", "ñ" (0xF1) and letters.
  const auto text = [](int size, int row) {
    const int length = row % (size + 1);
    std::string out;
    for (int i = 0; i < length; ++i) out += i % 5 == 1 ? std::string("\x01") : i % 5 == 3 ? std::string("ñ") : std::string(1, static_cast<char>('a' + (row + i) % 26));
    return out;
  };
  const int rows = 200;
  {
    pxwrite::ParadoxWriter w(path, fields, std::string(), 1252);
    for (int r = 0; r < rows; ++r) {
      std::vector<PxValue> values;
      for (int size : sizes) values.push_back(text(size, r));
      w.append(values);
    }
  }
  const auto t = readParadoxTable(path, {});
  ASSERT_EQ(t->rowCount, static_cast<std::size_t>(rows));
  for (std::size_t f = 0; f < std::size(sizes); ++f)
    for (int r = 0; r < rows; ++r) {
      const std::string want = text(sizes[f], r);
      ASSERT_EQ(t->columns[f].textAt(static_cast<std::size_t>(r)), want) << "field A" << sizes[f] << ", row " << r;
      ASSERT_EQ(t->columns[f].isNull(static_cast<std::size_t>(r)), want.empty()) << "field A" << sizes[f] << ", row " << r;
    }
}
