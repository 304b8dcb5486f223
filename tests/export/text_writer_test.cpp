#include <memory>

#include "ExportTestSupport.h"
#include "GridExport.h"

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

}  // namespace
}  // namespace tabulex::testing
