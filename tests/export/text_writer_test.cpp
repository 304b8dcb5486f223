#include <memory>

#include "ExportTestSupport.h"
#include "ClipboardText.h"
#include "GridExport.h"
#include "RowRanges.h"
#include "TextWriter.h"

namespace tabulex::testing {
namespace {

class TextExportTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TableDataset> data{courseData()};
  QString file = dir.filePath(QStringLiteral("lista.txt"));

  void save(const GridContent& content, const QString& separator = QStringLiteral(","), const QString& begin = {},
            const QString& end = {}) {
    exportGridToFile(file, &content, true, true, false, separator, begin, end, QStringLiteral("txt"));
  }
};

TEST_F(TextExportTest, ReadsBackThroughACsvReaderCellForCell) {
  const GridContent content = allRowsOf(*data);
  save(content);
  const QJsonValue lines = python(QStringLiteral(R"(
import csv, io, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw[:2] == b'\xff\xfe', 'no byte-order mark'
text = raw[2:].decode('utf-16-le')
assert text.endswith('\r\n'), 'last line without CR LF'
print(json.dumps(list(csv.reader(io.StringIO(text, newline='')))))
)"),
                                  {file});
  EXPECT_EQ(lines.toArray(), expectedLines(content));
}

TEST_F(TextExportTest, PlainCellsAsDisplayedAndEveryLineEndsInCrLf) {
  const GridContent content = contentOf(*data, {1});
  save(content);
  EXPECT_EQ(decodeUtf16File(file),
            QStringLiteral("Nombre,Curso,Edad,Promedio,Alta,Hora,Registro,Activo\r\n"
                           "Bruno <b>&</b>,Soldadura,45,10,31/12/2015,23:59:59,02/01/2016 00:00:00,False\r\n"
                           ",,,,,,,\r\n"));
}

TEST_F(TextExportTest, AnEmptyGridStillHasTheHeaderAndTheFooter) {
  save(contentOf(*data, {}));
  EXPECT_EQ(decodeUtf16File(file), QStringLiteral("Nombre,Curso,Edad,Promedio,Alta,Hora,Registro,Activo\r\n,,,,,,,\r\n"));
}

TEST_F(TextExportTest, RowsFollowTheViewOrder) {
  // A filtered and re-sorted view: rows 2 and 0, in that order.
  GridContent content = contentOf(*data, {2, 0});
  content.columns = {content.columns[0], content.columns[2]};  // visible columns only
  save(content);
  EXPECT_EQ(decodeUtf16File(file), QStringLiteral("Nombre,Edad\r\nÑandú 東京,\r\nAna Pérez,17\r\n,\r\n"));
}

TEST_F(TextExportTest, BeginAndEndStringsSurroundEveryCell) {
  GridContent content = contentOf(*data, {1});
  content.columns.resize(3);
  save(content, QStringLiteral(";"), QStringLiteral("["), QStringLiteral("]"));
  EXPECT_EQ(decodeUtf16File(file), QStringLiteral("[Nombre];[Curso];[Edad]\r\n[Bruno <b>&</b>];[Soldadura];[45]\r\n[];[];[]\r\n"));
}

// Whether a cell is quoted does not depend on its length or on where in it
// the character that needs quotes stands: every length up to a few
// multiples of eight, such a character first, in the middle, last or
// nowhere, with each separator a user can choose.
TEST_F(TextExportTest, CellsAreQuotedWhateverTheirLengthAndWhereTheCharacterStands) {
  for (const QString separator : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\t")}) {
    SCOPED_TRACE(separator.toStdString());
    std::vector<QVariantList> rows;
    QString expected = QStringLiteral("Texto%1N\r\n").arg(separator);
    int n = 0;
    for (int length = 1; length <= 26; ++length) {
      for (const QChar special : {QChar(u','), QChar(u'"'), QChar(u'\n'), QChar(u'\r'), separator.front(), QChar(u'x')}) {
        for (const int at : {0, length / 2, length - 1}) {
          QString text(length, QChar(u'a' + length % 26));
          text[at] = special;
          rows.push_back({text, n});
          expected += TextWriter::field(text, separator) + separator + QString::number(n++) + QStringLiteral("\r\n");
        }
      }
    }
    expected += separator + QStringLiteral("\r\n");
    TableDataset cases({{QStringLiteral("Texto"), FieldType::Text, 30}, {QStringLiteral("N"), FieldType::Integer, 0}},
                       std::move(rows));
    save(allRowsOf(cases), separator);
    EXPECT_EQ(decodeUtf16File(file), expected);
  }
}

// A grid large enough to be formatted in several row ranges and batches on
// several threads comes out in view order, the same text as cell by cell;
// the clipboard text of it too.
TEST_F(TextExportTest, LargeGridsFormattedInRangesKeepTheViewOrder) {
  std::vector<QVariantList> rows;
  const int n = 3 * RowRanges::kRowsPerPart * 2 + 7;
  for (int r = 0; r < n; ++r)
    rows.push_back({QStringLiteral("fila %1").arg(r), r % 3 ? QVariant(r * 7) : QVariant(), QStringLiteral("a,b")});
  TableDataset big({{QStringLiteral("Nombre"), FieldType::Text, 20}, {QStringLiteral("Edad"), FieldType::Integer, 0},
                    {QStringLiteral("Nota"), FieldType::Text, 5}},
                   std::move(rows));
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = n - 1 - i;  // a view sorted backwards
  const GridContent content = contentOf(big, order);
  QString expectedFile = QStringLiteral("Nombre,Edad,Nota\r\n");
  QString expectedClipboard = QStringLiteral("Nombre\tEdad\tNota");
  for (const int r : order) {
    const QString edad = r % 3 ? QString::number(r * 7) : QString();
    expectedFile += QStringLiteral("fila %1,%2,\"a,b\"\r\n").arg(r).arg(edad);
    expectedClipboard += QStringLiteral("\r\nfila %1\t%2\ta,b").arg(r).arg(edad);
  }
  expectedFile += QStringLiteral(",,\r\n");
  save(content);
  EXPECT_EQ(decodeUtf16File(file), expectedFile);
  EXPECT_EQ(clipboardText(content), expectedClipboard);
}

}  // namespace
}  // namespace tabulex::testing
