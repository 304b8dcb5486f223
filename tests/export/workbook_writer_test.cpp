/*
 * Checks that grids exported as xls and xlsx come back from external Python readers with the
 * expected sheets, cell types and values. Each test writes through exportGridToFile into a
 * temporary folder and runs a Python script that prints every sheet's rows as JSON. In that JSON
 * each cell is a [type, value] pair, compared with arrays built from the same course data. With
 * native format, cells keep their types; without it, each cell is the text the grid shows. Further
 * tests cover an empty grid, xls shared strings that cross record boundaries, and xls output that
 * goes on in a second sheet past 65,536 rows.
 */
#include <memory>

#include "ExportTestSupport.h"
#include "GridExport.h"

namespace tabulex::testing {
namespace {

// Every cell of every sheet as [type, value]: xlrd's cell type names and, for
// dates, the date as text; openpyxl's Python type and is_date likewise.
const char* const kReadXls = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
names = {0: 'empty', 1: 'text', 2: 'number', 3: 'date', 4: 'bool', 5: 'error', 6: 'blank'}
def cell(c):
    if c.ctype == xlrd.XL_CELL_DATE:
        t = xlrd.xldate_as_tuple(c.value, book.datemode)
        if t[:3] == (0, 0, 0): t = (1899, 12, 30) + t[3:]
        return ['date', '%04d-%02d-%02d %02d:%02d:%02d' % t]
    return [names[c.ctype], c.value]
print(json.dumps([{'name': s.name, 'rows': [[cell(c) for c in s.row(r)] for r in range(s.nrows)]} for s in book.sheets()]))
)";

// Gives openpyxl's values the same type names as kReadXls, so one expectation serves both readers.
// A time with no date gets the 1899-12-30 prefix that kReadXls gives xlrd's zero-day tuples. A
// datetime without a date format becomes '?', which no expected cell matches.
const char* const kReadXlsx = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
def cell(c):
    v = c.value
    if v is None: return ['empty', '']
    if isinstance(v, datetime.datetime): return ['date', v.strftime('%Y-%m-%d %H:%M:%S')] if c.is_date else ['?', str(v)]
    if isinstance(v, datetime.time): return ['date', '1899-12-30 ' + v.strftime('%H:%M:%S')] if c.is_date else ['?', str(v)]
    if isinstance(v, bool): return ['bool', v]
    if isinstance(v, (int, float)): return ['number', v]
    return ['text', v]
print(json.dumps([{'name': s.title, 'rows': [[cell(c) for c in row] for row in s.iter_rows()]} for s in book.worksheets]))
)";

// Builds the [type, value] pair in the same shape the Python scripts print, so whole rows compare
// with a single equality.
QJsonArray cell(const char* type, const QJsonValue& value) { return QJsonArray{QString::fromLatin1(type), value}; }
QJsonArray text(const QString& value) { return cell("text", value); }

class WorkbookExportTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TableDataset> data{courseData()};
  GridContent content = allRowsOf(*data);

  // The extension names the file and also picks the export type and the reader script: "xls" uses
  // kReadXls, anything else kReadXlsx. The result is the array of sheets, each with its name and
  // rows.
  QJsonArray save(const GridContent& grid, const QString& extension, bool native) {
    const QString file = dir.filePath(QStringLiteral("libro.") + extension);
    exportGridToFile(file, &grid, true, true, native, {}, {}, {}, extension);
    return python(QString::fromUtf8(extension == QLatin1String("xls") ? kReadXls : kReadXlsx), {file}).toArray();
  }

  // What either reader must find with native format: typed values, dates as
  // dates, check boxes and texts as text, nulls empty, a blank footer row.
  QJsonArray expectedNativeRows(const char* blank) const {
    // Header cells are the column captions, as text.
    QJsonArray header;
    for (const auto& c : content.columns) header.append(text(c.caption));
    QJsonArray footer;
    // The footer row is eight cells with no value. xlrd reports them as 'blank' (type 6, a
    // formatted empty cell) while openpyxl reads None, shown as 'empty', hence the parameter.
    for (int i = 0; i < 8; ++i) footer.append(cell(blank, QString()));
    // In the row of nulls only the first column holds a value; the other seven come back empty
    // rather than as empty text.
    QJsonArray nulls{text(QStringLiteral("Ñandú 東京"))};
    for (int i = 0; i < 7; ++i) nulls.append(cell("empty", QString()));
    // A time-only column reads as a date on 1899-12-30, for example 08:30 becomes "1899-12-30
    // 08:30:00". Check boxes come back as the text "True" or "False".
    return QJsonArray{
        header,
        QJsonArray{text(QStringLiteral("Ana Pérez")), text(QStringLiteral("Corte, confección y \"moda\"\nnivel 1")),
                   cell("number", 17), cell("number", 8.75), cell("date", QStringLiteral("2015-09-01 00:00:00")),
                   cell("date", QStringLiteral("1899-12-30 08:30:00")), cell("date", QStringLiteral("2015-09-01 08:30:15")),
                   text(QStringLiteral("True"))},
        QJsonArray{text(QStringLiteral("Bruno <b>&</b>")), text(QStringLiteral("Soldadura")), cell("number", 45),
                   cell("number", 10), cell("date", QStringLiteral("2015-12-31 00:00:00")),
                   cell("date", QStringLiteral("1899-12-30 23:59:59")), cell("date", QStringLiteral("2016-01-02 00:00:00")),
                   text(QStringLiteral("False"))},
        nulls,
        footer,
    };
  }
};

TEST_F(WorkbookExportTest, XlsNativeCellsKeepTheirTypes) {
  const QJsonArray book = save(content, QStringLiteral("xls"), true);
  ASSERT_EQ(book.size(), 1);
  EXPECT_EQ(book[0][QStringLiteral("name")].toString(), QStringLiteral("Hoja1"));
  EXPECT_EQ(book[0][QStringLiteral("rows")].toArray(), expectedNativeRows("blank"));
}

TEST_F(WorkbookExportTest, XlsxNativeCellsKeepTheirTypes) {
  const QJsonArray book = save(content, QStringLiteral("xlsx"), true);
  ASSERT_EQ(book.size(), 1);
  EXPECT_EQ(book[0][QStringLiteral("name")].toString(), QStringLiteral("Hoja1"));
  EXPECT_EQ(book[0][QStringLiteral("rows")].toArray(), expectedNativeRows("empty"));
}

TEST_F(WorkbookExportTest, WithoutNativeFormatEveryCellIsTheDisplayedText) {
  for (const char* type : {"xls", "xlsx"}) {
    const QJsonArray book = save(content, QString::fromLatin1(type), false);
    ASSERT_EQ(book.size(), 1);
    const QJsonArray rows = book[0][QStringLiteral("rows")].toArray();
    const QJsonArray lines = expectedLines(content);
    ASSERT_EQ(rows.size(), lines.size()) << type;
    // Starts at 1 and stops before the last row, so only data rows are compared with the displayed
    // lines.
    for (int r = 1; r + 1 < rows.size(); ++r) {  // header and footer checked above
      for (int c = 0; c < content.columnCount(); ++c) {
        const QString shown = lines[r][c].toString();
        // An empty displayed text must come back as an empty cell, not as a text cell holding "".
        EXPECT_EQ(rows[r][c], shown.isEmpty() ? cell("empty", QString()) : text(shown)) << type << " " << r << "," << c;
      }
    }
  }
}

TEST_F(WorkbookExportTest, AnEmptyGridHasTheHeaderAndTheFooterRow) {
  // An empty row list gives a grid with no data rows, so each workbook holds just 2 rows: header
  // and footer.
  const GridContent empty = contentOf(*data, {});
  const QJsonArray xls = save(empty, QStringLiteral("xls"), true);
  EXPECT_EQ(xls[0][QStringLiteral("rows")].toArray().size(), 2);
  const QJsonArray xlsx = save(empty, QStringLiteral("xlsx"), true);
  EXPECT_EQ(xlsx[0][QStringLiteral("rows")].toArray().size(), 2);
}

// Enough text to fill several CONTINUE records of the shared string table,
// with strings cut at record boundaries in 8-bit and in UTF-16 form.
TEST_F(WorkbookExportTest, XlsSharedStringsSurviveRecordBoundaries) {
  std::vector<QVariantList> rows;
  for (int i = 0; i < 3000; ++i) {
    // Each row's texts repeat 1 to 7 times (Latin) and 1 to 5 times (Greek and CJK), so string
    // lengths vary and land at different offsets against record boundaries.
    const QString latin = QStringLiteral("curso %1 ").arg(i).repeated(1 + i % 7);
    const QString wide = QStringLiteral("Ωμέγα %1 東京 ").arg(i).repeated(1 + i % 5);
    rows.push_back({latin, wide});
  }
  // One 20,000-character 8-bit string and one 9,000-character UTF-16 string, each far longer than
  // the strings before it.
  rows.push_back({QString(20000, QLatin1Char('a')), QStringLiteral("ж").repeated(9000)});
  TableDataset texts({{"Latin", FieldType::Text, 0}, {"Wide", FieldType::Text, 0}}, rows);
  const GridContent grid = allRowsOf(texts);
  const QJsonArray book = save(grid, QStringLiteral("xls"), true);
  const QJsonArray got = book[0][QStringLiteral("rows")].toArray();
  ASSERT_EQ(got.size(), grid.rowCount() + 2);
  for (int r = 0; r < grid.rowCount(); ++r) {
    // got[r + 1] skips the header row.
    ASSERT_EQ(got[r + 1], (QJsonArray{text(grid.text(r, 0)), text(grid.text(r, 1))})) << "row " << r;
  }
}

TEST_F(WorkbookExportTest, XlsGoesOnInFurtherSheetsPast65536Rows) {
  const int count = 70000;
  std::vector<QVariantList> rows;
  for (int i = 0; i < count; ++i) rows.push_back({qint64(i), QStringLiteral("r%1").arg(i % 100)});
  TableDataset many({{"N", FieldType::Integer, 0}, {"T", FieldType::Text, 10}}, rows);
  const GridContent grid = allRowsOf(many);
  const QString file = dir.filePath(QStringLiteral("grande.xls"));
  exportGridToFile(file, &grid, true, true, true, {}, {}, {}, QStringLiteral("xls"));
  const QJsonValue summary = python(QStringLiteral(R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
values = []
out = {'sheets': [], 'headersOk': True, 'texts': True}
for s in book.sheets():
    out['sheets'].append([s.name, s.nrows])
    out['headersOk'] &= [c.value for c in s.row(0)] == ['N', 'T']
    for r in range(1, s.nrows):
        row = s.row(r)
        if row[0].ctype == xlrd.XL_CELL_NUMBER:
            values.append(int(row[0].value))
            out['texts'] &= row[1].value == 'r%d' % (int(row[0].value) % 100)
        else:
            out['footer'] = [s.name, r, [c.ctype for c in row]]
out['inOrder'] = values == list(range(int(sys.argv[2])))
print(json.dumps(out))
)"),
                                    {file, QString::number(count)});
  // Hoja1 holds the header plus 65,535 data rows, 65,536 in all. Hoja2 holds its own header, the
  // remaining 70,000 − 65,535 = 4,465 rows and the footer, 4,467 rows.
  EXPECT_EQ(summary[QStringLiteral("sheets")].toArray(),
            (QJsonArray{QJsonArray{QStringLiteral("Hoja1"), 65536}, QJsonArray{QStringLiteral("Hoja2"), count - 65535 + 2}}));
  EXPECT_TRUE(summary[QStringLiteral("headersOk")].toBool());
  EXPECT_TRUE(summary[QStringLiteral("inOrder")].toBool());
  EXPECT_TRUE(summary[QStringLiteral("texts")].toBool());
  // The footer is the one row whose first cell is not a number. It sits at index 4,466 of Hoja2,
  // and both of its cells are type 6, blank.
  EXPECT_EQ(summary[QStringLiteral("footer")].toArray(),
            (QJsonArray{QStringLiteral("Hoja2"), count - 65535 + 1, QJsonArray{6, 6}}));
}

}  // namespace
}  // namespace tabulex::testing
