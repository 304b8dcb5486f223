#include <gtest/gtest.h>

#include <stdexcept>

#include "Convert.h"
#include "MemTable.h"

using namespace tabulex;

namespace {

// The shape of the services summary: two key fields, text cut to width,
// counters that start null.
class ServiciosTable : public ::testing::Test {
 protected:
  void SetUp() override {
    t.setObjectName("TablaServicios");
    t.addField("TipoCurso", FieldType::SmallInt);
    t.addField("TipoServicio", FieldType::Integer);
    t.addField("CCurso", FieldType::Text, 6, /*cutToSize=*/false);
    t.addField("Curso", FieldType::Text, 5);
    t.addField("Hombres", FieldType::Integer);
    t.addField("Mujeres", FieldType::Integer);
    t.open();
  }
  void add(int tipo, const QString& ccurso, const QString& curso = QString()) {
    t.Append();
    t.FieldByName("TipoServicio").SetAsInteger(tipo);
    t.FieldByName("CCurso").SetAsString(ccurso);
    if (!curso.isNull()) t.FieldByName("Curso").SetAsString(curso);
    t.Post();
  }
  MemTable t;
};

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace

TEST_F(ServiciosTable, NewRowCountersAreNullAndCountFromZero) {
  add(1, "A1");
  auto hombres = t.FieldByName("Hombres");
  EXPECT_TRUE(hombres.IsNull());
  EXPECT_EQ(hombres.AsInteger(), 0);
  EXPECT_EQ(hombres.AsString(), "");
  EXPECT_EQ(t.displayText(0, t.fieldIndex("Hombres")), "");

  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.Locate("TipoServicio;CCurso", {1, "a1"}, MemTable::CaseInsensitive));
    t.Edit();
    t.FieldByName("hombres").SetAsInteger(t.FieldByName("Hombres").AsInteger() + 1);
    t.Post();
  }
  EXPECT_EQ(t.value(0, t.fieldIndex("Hombres")).toLongLong(), 3);
  EXPECT_TRUE(t.isNull(0, t.fieldIndex("Mujeres")));
  EXPECT_EQ(t.rowCount(), 1);
}

TEST_F(ServiciosTable, LocateOnTwoKeysWithoutCase) {
  add(1, "XCCO12");
  add(6, "xcco12");
  add(1, "abc");
  add(1, "ABC");  // same key without case: the first row is the one found

  struct Case {
    QVariantList values;
    int options;
    int row;  // -1: not found
  } cases[] = {
      {{1, "xcco12"}, MemTable::CaseInsensitive, 0},
      {{6, "XCCO12"}, MemTable::CaseInsensitive, 1},
      {{1, "Abc"}, MemTable::CaseInsensitive, 2},
      {{1, "ABC"}, MemTable::NoOptions, 3},
      {{1, "Abc"}, MemTable::NoOptions, -1},
      {{2, "abc"}, MemTable::CaseInsensitive, -1},
      {{QVariant(1.0), "abc"}, MemTable::CaseInsensitive, 2},  // numbers by value
      {{"6", "xcco12"}, MemTable::CaseInsensitive, 1},
      {{"seis", "xcco12"}, MemTable::CaseInsensitive, -1},
  };
  for (const Case& c : cases) {
    t.First();
    const bool found = t.Locate("TipoServicio; CCurso", c.values, c.options);
    EXPECT_EQ(found, c.row >= 0) << c.values[0].toString().toStdString() << "/" << c.values[1].toString().toStdString();
    EXPECT_EQ(t.RecNo(), c.row >= 0 ? c.row : 0) << "a failed Locate leaves the cursor where it was";
  }
}

TEST_F(ServiciosTable, LocateFollowsAppendsEmptyingAndKeyEdits) {
  add(1, "A");
  ASSERT_TRUE(t.Locate("TipoServicio;CCurso", {1, "A"}, MemTable::CaseInsensitive));  // index built here
  add(2, "B");  // appended after the index exists
  EXPECT_TRUE(t.Locate("TipoServicio;CCurso", {2, "b"}, MemTable::CaseInsensitive));
  EXPECT_EQ(t.RecNo(), 1);

  t.Edit();
  t.FieldByName("CCurso").SetAsString("C");
  t.Post();
  EXPECT_FALSE(t.Locate("TipoServicio;CCurso", {2, "B"}, MemTable::CaseInsensitive));
  EXPECT_TRUE(t.Locate("TipoServicio;CCurso", {2, "c"}, MemTable::CaseInsensitive));

  t.EmptyDataSet();
  EXPECT_EQ(t.rowCount(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(t.Locate("TipoServicio;CCurso", {1, "A"}, MemTable::CaseInsensitive));
  add(1, "A");
  EXPECT_TRUE(t.Locate("TipoServicio;CCurso", {1, "a"}, MemTable::CaseInsensitive));
  EXPECT_EQ(t.RecNo(), 0);
}

TEST_F(ServiciosTable, TextIsCutToWidthUnlessDeclaredUncut) {
  add(1, "ABCDEFGHIJ", "Programacion");
  EXPECT_EQ(t.value(0, t.fieldIndex("Curso")).toString(), "Progr");
  EXPECT_EQ(t.value(0, t.fieldIndex("CCurso")).toString(), "ABCDEFGHIJ");
  EXPECT_TRUE(t.Locate("TipoServicio;CCurso", {1, "abcdefghij"}, MemTable::CaseInsensitive));
  EXPECT_FALSE(t.Locate("TipoServicio;CCurso", {1, "abcdef"}, MemTable::CaseInsensitive));
}

TEST_F(ServiciosTable, IntegerRangesRaiseInsteadOfWrapping) {
  struct Case {
    const char* field;
    qint64 value;
    bool ok;
  } cases[] = {
      {"TipoCurso", 32767, true},       {"TipoCurso", -32768, true},
      {"TipoCurso", 32768, false},      {"TipoCurso", -32769, false},
      {"TipoServicio", 2147483647, true}, {"TipoServicio", 2147483648LL, false},
  };
  for (const Case& c : cases) {
    t.Append();
    const std::string err = errorOf([&] { t.FieldByName(c.field).SetAsInteger(c.value); });
    if (c.ok) {
      EXPECT_EQ(err, "<no error>");
      t.Post();
      EXPECT_EQ(t.FieldByName(c.field).AsInteger(), c.value);
    } else {
      EXPECT_NE(err.find(c.field), std::string::npos) << err;
      EXPECT_NE(err.find(std::to_string(c.value)), std::string::npos) << err;
      t.Cancel();
    }
  }
}

TEST_F(ServiciosTable, SetAsStringOnIntegerFieldUsesTheIntegerRule) {
  struct Case {
    QString text;
    const char* error;  // nullptr: stores `value`
    qint64 value;
  } cases[] = {
      {"12", nullptr, 12},
      {"  -7", nullptr, -7},
      {"+3", nullptr, 3},
      {"A", "'A' is not a valid integer value", 0},
      {"12 ", "'12 ' is not a valid integer value", 0},
      {"3.5", "'3.5' is not a valid integer value", 0},
      {"-", "'-' is not a valid integer value", 0},
      {"99999999999", "'99999999999' is not a valid integer value", 0},
  };
  for (const Case& c : cases) {
    t.Append();
    const std::string err = errorOf([&] { t.FieldByName("Hombres").SetAsString(c.text); });
    if (c.error) {
      EXPECT_EQ(err, c.error);
      t.Cancel();
    } else {
      EXPECT_EQ(err, "<no error>") << c.text.toStdString();
      EXPECT_EQ(t.FieldByName("Hombres").AsInteger(), c.value);
      t.Post();
    }
  }
  t.Append();
  t.FieldByName("Hombres").SetAsString("");
  EXPECT_TRUE(t.FieldByName("Hombres").IsNull());
  t.Cancel();
  EXPECT_EQ(errorOf([] { strToInt(""); }), "'' is not a valid integer value");
}

TEST_F(ServiciosTable, CursorWalkAndEditStates) {
  EXPECT_TRUE(t.Eof());
  t.First();
  EXPECT_TRUE(t.Eof());
  add(1, "A");
  add(2, "B");
  add(3, "C");
  QStringList seen;
  for (t.First(); !t.Eof(); t.Next()) seen << t.FieldByName("CCurso").AsString();
  EXPECT_EQ(seen, QStringList({"A", "B", "C"}));

  t.Append();
  t.FieldByName("CCurso").SetAsString("D");
  t.Cancel();
  EXPECT_EQ(t.rowCount(), 3);

  t.First();
  EXPECT_NE(errorOf([&] { t.FieldByName("Hombres").SetAsInteger(1); }), "<no error>");
  EXPECT_NE(errorOf([&] { t.FieldByName("NoSuchField"); }).find("NoSuchField"), std::string::npos);
}

TEST_F(ServiciosTable, PostAndEmptyingNotifyViews) {
  int notices = 0;
  QObject::connect(&t, &Dataset::rowsChanged, [&] { ++notices; });
  add(1, "A");
  t.Edit();
  t.Post();
  t.EmptyDataSet();
  EXPECT_EQ(notices, 3);
}

TEST(MemTableRounding, FloatIntoIntegerRoundsHalfToEven) {
  MemTable t;
  t.addField("NHoras", FieldType::SmallInt);
  t.open();
  const std::pair<double, qint64> cases[] = {{40.5, 40}, {41.5, 42}, {40.4, 40}, {-2.5, -2}, {7.0, 7}};
  for (const auto& [in, out] : cases) {
    t.Append();
    t.FieldByName("NHoras").SetAsFloat(in);
    t.Post();
    EXPECT_EQ(t.FieldByName("NHoras").AsInteger(), out) << in;
  }
}

TEST(MemTableLifecycle, ClosedTableRefusesWorkAndFieldsOnlyWhileClosed) {
  MemTable t;
  t.addField("A", FieldType::Integer);
  EXPECT_THROW(t.Append(), std::runtime_error);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(t.rowCount(), 0);
  t.open();
  EXPECT_THROW(t.addField("B", FieldType::Integer), std::runtime_error);
  t.Append();
  t.FieldByName("a").SetAsInteger(5);
  t.Post();
  t.close();
  EXPECT_EQ(t.rowCount(), 0);
  t.open();
  EXPECT_EQ(t.rowCount(), 0);
}
