// Data sets that give their cells typed (as the engine's query does) are
// copied and saved byte for byte as the same data read through value() and
// displayText(): clipboard text, text files, and workbooks with and without
// native format.
#include <QDate>
#include <QTime>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "ClipboardText.h"
#include "ExportTestSupport.h"
#include "GridExport.h"

namespace tabulex::testing {
namespace {

// Wraps a data set and offers its cells through cellValue, made from value()
// the way Query makes them from the engine's columns.
class TypedCells : public Dataset {
 public:
  explicit TypedCells(const Dataset& data) : data_(data) {
    texts_.reserve(static_cast<std::size_t>(data.rowCount() * data.fieldCount()));
    for (int r = 0; r < data.rowCount(); ++r) {
      for (int f = 0; f < data.fieldCount(); ++f) {
        CellValue v;
        const QVariant value = data.value(r, f);
        bool offered = true;
        if (!value.isValid()) {
          v.kind = CellValue::Null;
        } else {
          switch (data.field(f).type) {
            case FieldType::Text:
              texts_.push_back(value.toString());
              v.kind = CellValue::Text;
              v.text = texts_.back();
              break;
            case FieldType::SmallInt:
            case FieldType::Integer:
              v.kind = CellValue::Integer;
              v.integer = value.toLongLong();
              break;
            case FieldType::Float:
              v.kind = CellValue::Float;
              v.number = value.toDouble();
              break;
            case FieldType::Date:
              v.kind = CellValue::Date;
              v.integer = QDate(1970, 1, 1).daysTo(value.toDate());
              break;
            case FieldType::Time:
              v.kind = CellValue::Time;
              v.integer = value.toTime().msecsSinceStartOfDay();
              break;
            case FieldType::Boolean:
              v.kind = CellValue::Boolean;
              v.integer = value.toBool();
              break;
            case FieldType::DateTime:
              offered = false;  // as Query: value() and displayText() say it
              break;
          }
        }
        cells_.push_back({v, offered});
      }
    }
  }
  bool isActive() const override { return true; }
  int fieldCount() const override { return data_.fieldCount(); }
  FieldDef field(int index) const override { return data_.field(index); }
  int rowCount() const override { return data_.rowCount(); }
  bool isNull(int row, int field) const override { return data_.isNull(row, field); }
  QVariant value(int row, int field) const override { return data_.value(row, field); }
  QString displayText(int row, int field) const override { return data_.displayText(row, field); }
  bool cellValue(int row, int field, CellValue& out) const override {
    const Cell& c = cells_[static_cast<std::size_t>(row * fieldCount() + field)];
    if (!c.offered) return false;
    out = c.value;
    ++typedReads;
    return true;
  }

  mutable std::atomic<int> typedReads{0};

 private:
  struct Cell {
    CellValue value;
    bool offered;
  };
  const Dataset& data_;
  std::vector<QString> texts_;  // reserved whole: views into it stay valid
  std::vector<Cell> cells_;
};

// The awkward values of every type: markup, characters XML forbids, a lone
// and a paired surrogate, carriage returns, blanks at either end, a text past
// a workbook cell's limit, dates before the workbook's safe range, a float no
// workbook number holds, halfway roundings, times and booleans.
TableDataset* awkwardData(int copies) {
  std::vector<FieldDef> fields{{"Texto", FieldType::Text, 40},  {"Entero", FieldType::Integer, 0},
                               {"Real", FieldType::Float, 0},   {"Fecha", FieldType::Date, 0},
                               {"Hora", FieldType::Time, 0},    {"Registro", FieldType::DateTime, 0},
                               {"Activo", FieldType::Boolean, 0}};
  const QString surrogates = QString(QChar(0xD83D)) + QChar(0xDE00) + QChar(0xDC00) + QStringLiteral("x");
  const QVariantList texts{QStringLiteral("Ana Pérez"),
                           QStringLiteral("<b>&amp;\"</b>'"),
                           QStringLiteral("a\x01z\x1f\tb\nc\rd") + QChar(0xFFFE) + QChar(0xFFFF),
                           surrogates,
                           QStringLiteral("  con blancos "),
                           QString(40000, QLatin1Char('x')),  // in the first copy only
                           QStringLiteral("Ñandú 東京 ÷"),
                           QString(),
                           QVariant()};
  const QVariantList reals{6.01, -0.0, 33110032036284.25, 1e16, 1.0 / 3, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 0.1 + 0.2, QVariant()};
  const QVariantList dates{QDate(2015, 9, 1), QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(1, 1, 1), QDate(9999, 12, 31),
                           QDate(1899, 12, 30), QVariant(), QDate(2000, 2, 29), QDate(1970, 1, 1)};
  std::vector<QVariantList> rows;
  for (int copy = 0; copy < copies; ++copy) {
    for (int i = 0; i < texts.size(); ++i) {
      rows.push_back({i == 5 && copy > 0 ? QVariant(QStringLiteral("corto")) : texts[i], i == 8 ? QVariant() : QVariant(qint64(copy * 1000003 - i * 7919)), reals[i], dates[i],
                      i % 3 ? QVariant(QTime(i, 59, 59)) : QVariant(), QDateTime(QDate(2016, 1, 2), QTime(i, 0, 9)),
                      i == 8 ? QVariant() : QVariant(i % 2 == 0)});
    }
  }
  return new TableDataset(fields, rows);
}

class TypedCellsTest : public ::testing::TestWithParam<int> {
 protected:
  QTemporaryDir dir;
};

// Many copies: enough rows for every writer to work in ranges on several threads.
TEST_P(TypedCellsTest, SameBytesAsThroughValueAndDisplayText) {
  std::unique_ptr<TableDataset> plain(awkwardData(GetParam()));
  TypedCells typed(*plain);
  const GridContent plainContent = allRowsOf(*plain);
  const GridContent typedContent = allRowsOf(typed);

  EXPECT_EQ(clipboardText(typedContent), clipboardText(plainContent));

  struct Save {
    const char* extension;
    bool native;
  };
  for (const Save save : {Save{"txt", false}, Save{"xlsx", true}, Save{"xlsx", false}}) {
    SCOPED_TRACE(std::string(save.extension) + (save.native ? " native" : ""));
    const QString a = dir.filePath(QStringLiteral("valores"));
    const QString b = dir.filePath(QStringLiteral("tipados"));
    const QString ext = QString::fromLatin1(save.extension);
    exportGridToFile(a, &plainContent, true, true, save.native, QStringLiteral(";"), {}, {}, ext);
    exportGridToFile(b, &typedContent, true, true, save.native, QStringLiteral(";"), {}, {}, ext);
    // Workbooks are compared entry by entry, uncompressed, and must open.
    const QJsonValue got = python(QStringLiteral(R"(
import hashlib, json, sys, zipfile
def sums(path):
    if not zipfile.is_zipfile(path):
        return [hashlib.sha256(open(path, 'rb').read()).hexdigest()]
    z = zipfile.ZipFile(path)
    return [[n, hashlib.sha256(z.read(n)).hexdigest()] for n in z.namelist() if 'docProps' not in n]
opened = True
if sys.argv[1].endswith('.xlsx'):
    import openpyxl
    rows = list(openpyxl.load_workbook(sys.argv[2], read_only=True).active.iter_rows(max_row=3, values_only=True))
    opened = rows[0][0] == 'Texto' and rows[1][0] == 'Ana Pérez' and len(rows) == 3
print(json.dumps({'same': sums(sys.argv[1]) == sums(sys.argv[2]), 'opened': opened}))
)"),
                                  {a + QLatin1Char('.') + ext, b + QLatin1Char('.') + ext});
    EXPECT_TRUE(got[QStringLiteral("same")].toBool());
    EXPECT_TRUE(got[QStringLiteral("opened")].toBool());
  }
  EXPECT_GT(typed.typedReads.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, TypedCellsTest, ::testing::Values(1, 4500));

}  // namespace
}  // namespace tabulex::testing
