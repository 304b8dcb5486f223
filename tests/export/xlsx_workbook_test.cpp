// The XLSX package as other programs see it: its ZIP and XML checked by
// Python's own modules, its cells, styles and sheets by openpyxl.
#include <cmath>
#include <limits>

#include "ExportTestSupport.h"
#include "FileCreationError.h"
#include "GridExport.h"
#include "ProcessorShare.h"
#include "RowRanges.h"
#include "XlsxWorkbook.h"
#include "ZipPackage.h"

#include <QCryptographicHash>

namespace tabulex::testing {
namespace {

class XlsxWorkbookTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
};

// Every entry passes its CRC and parses as XML; every part the package names
// exists and has a content type; each worksheet's stated range is the one its
// cells use.
TEST_F(XlsxWorkbookTest, PackageIsCompleteAndEveryPartIsWellFormed) {
  std::unique_ptr<TableDataset> data{courseData()};
  const GridContent content = allRowsOf(*data);
  const QString file = path(QStringLiteral("libro.xlsx"));
  {
    XlsxWorkbook book(file);
    ExportOptions titled;
    titled.nativeFormat = true;
    titled.title = QStringLiteral("Alumnos & cursos <2015>");
    book.addSheet(QStringLiteral("Alumnos"), content, titled);
    book.beginSheet(QStringLiteral("Por partes"), content, {});
    book.appendRows(content);
    book.appendRows(contentOf(*data, {2}));
    book.endSheet();
    book.commit();
  }
  const QJsonValue check = python(QStringLiteral(R"(
import json, re, sys, zipfile, posixpath
import xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
out = {'crc': z.testzip(), 'parsed': True, 'missing': [], 'untyped': [], 'ranges': []}
docs = {}
for name in z.namelist():
    try: docs[name] = ET.fromstring(z.read(name))
    except ET.ParseError as e: out['parsed'] = False; out['error'] = name + ': ' + str(e)
P = '{http://schemas.openxmlformats.org/package/2006/relationships}'
C = '{http://schemas.openxmlformats.org/package/2006/content-types}'
S = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
types = docs['[Content_Types].xml']
overrides = {o.get('PartName').lstrip('/') for o in types.findall(C + 'Override')}
for rels, base in (('_rels/.rels', ''), ('xl/_rels/workbook.xml.rels', 'xl')):
    for r in docs[rels].findall(P + 'Relationship'):
        target = posixpath.normpath(posixpath.join(base, r.get('Target')))
        if target not in docs: out['missing'].append(target)
        elif target not in overrides: out['untyped'].append(target)
for name in sorted(n for n in docs if n.startswith('xl/worksheets/')):
    sheet = docs[name]
    cells = [c.get('r') for c in sheet.iter(S + 'c')]
    rows = max(int(re.sub('[A-Z]', '', r)) for r in cells)
    cols = max(re.sub('[0-9]', '', r) for r in cells)
    out['ranges'].append([sheet.find(S + 'dimension').get('ref'), 'A1:%s%d' % (cols, rows)])
out['sheets'] = [s.get('name') for s in docs['xl/workbook.xml'].iter(S + 'sheet')]
print(json.dumps(out))
)"),
                                  {file});
  EXPECT_TRUE(check[QStringLiteral("crc")].isNull()) << "bad CRC in " << check[QStringLiteral("crc")].toString().toStdString();
  EXPECT_TRUE(check[QStringLiteral("parsed")].toBool()) << check[QStringLiteral("error")].toString().toStdString();
  EXPECT_EQ(check[QStringLiteral("missing")].toArray(), QJsonArray());
  EXPECT_EQ(check[QStringLiteral("untyped")].toArray(), QJsonArray());
  // Title, header, 3 rows, footer; header, 3 + 1 rows, footer.
  EXPECT_EQ(check[QStringLiteral("ranges")].toArray(),
            (QJsonArray{QJsonArray{QStringLiteral("A1:H6"), QStringLiteral("A1:H6")},
                        QJsonArray{QStringLiteral("A1:H6"), QStringLiteral("A1:H6")}}));
  EXPECT_EQ(check[QStringLiteral("sheets")].toArray(), (QJsonArray{QStringLiteral("Alumnos"), QStringLiteral("Por partes")}));
}

// The look a grid's file keeps: bold title, grey header with a line below,
// grey footer with a line above, date formats, the grid's column widths, and
// the first sheet the one shown.
TEST_F(XlsxWorkbookTest, StylesAndWidthsFollowTheGrid) {
  std::unique_ptr<TableDataset> data{courseData()};
  GridContent content = allRowsOf(*data);
  content.columns[0].width = 100;
  content.columns[1].width = 30;
  const QString file = path(QStringLiteral("estilos.xlsx"));
  {
    XlsxWorkbook book(file);
    ExportOptions options;
    options.nativeFormat = true;
    options.title = QStringLiteral("Informe");
    book.addSheet(QStringLiteral("Uno"), content, options);
    book.addSheet(QStringLiteral("Dos"), content, options);
    book.commit();
  }
  const QJsonValue look = python(QStringLiteral(R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
s = book['Uno']
def style(c):
    return [c.font.b, c.fill.fill_type, c.fill.fgColor.rgb if c.fill.fill_type else None,
            c.border.top.style, c.border.bottom.style]
print(json.dumps({
    'title': style(s['A1']), 'header': style(s['C2']), 'data': style(s['C3']), 'footer': style(s['C6']),
    'formats': [s['E3'].number_format, s['F3'].number_format, s['G3'].number_format, s['C3'].number_format],
    'widths': [s.column_dimensions['A'].width, s.column_dimensions['B'].width, s.column_dimensions['C'].width],
    'selected': [ws.sheet_view.tabSelected for ws in book.worksheets],
    'active': book.active.title}))
)"),
                                 {file});
  const auto style = [](bool bold, const QJsonValue& fill, const QJsonValue& top, const QJsonValue& bottom) {
    return QJsonArray{bold, fill.isNull() ? QJsonValue() : QStringLiteral("solid"), fill, top, bottom};
  };
  const QString grey = QStringLiteral("FFD4D0C8");
  const QString thin = QStringLiteral("thin");
  EXPECT_EQ(look[QStringLiteral("title")].toArray(), style(true, {}, {}, {}));
  EXPECT_EQ(look[QStringLiteral("header")].toArray(), style(true, grey, {}, thin));
  EXPECT_EQ(look[QStringLiteral("data")].toArray(), style(false, {}, {}, {}));
  EXPECT_EQ(look[QStringLiteral("footer")].toArray(), style(false, grey, thin, {}));
  EXPECT_EQ(look[QStringLiteral("formats")].toArray(), (QJsonArray{QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:mm:ss"),
                                                                  QStringLiteral("dd/mm/yyyy hh:mm:ss"), QStringLiteral("General")}));
  // Characters of 7 pixels plus 5 pixels of padding, in 1/256 steps.
  EXPECT_EQ(look[QStringLiteral("widths")].toArray(), (QJsonArray{105 / 7.0, std::floor(35 / 7.0 * 256) / 256, std::floor(85 / 7.0 * 256) / 256}));
  EXPECT_EQ(look[QStringLiteral("selected")].toArray(), (QJsonArray{true, QJsonValue()}));
  EXPECT_EQ(look[QStringLiteral("active")].toString(), QStringLiteral("Uno"));
}

// Texts come back as the grid shows them, in both of openpyxl's reading
// modes; characters XML cannot carry are dropped, and a cell holds at most
// 32,767 characters.
TEST_F(XlsxWorkbookTest, TextsSurviveTheRoundTrip) {
  struct Case {
    QString written;
    QString read;
  };
  const QString longText = QStringLiteral("abcdefghij").repeated(4000);
  const Case cases[] = {
      {QStringLiteral("  sangría y espacio final "), QStringLiteral("  sangría y espacio final ")},
      {QStringLiteral("\tTabulador\ny salto\r\n"), QStringLiteral("\tTabulador\ny salto\r\n")},
      {QStringLiteral("a & <b> \"c\" 'd' ]]>"), QStringLiteral("a & <b> \"c\" 'd' ]]>")},
      {QStringLiteral("Ñandú 東京 😀 𝄞"), QStringLiteral("Ñandú 東京 😀 𝄞")},
      {QStringLiteral("007"), QStringLiteral("007")},
      {QStringLiteral("=SUMA(A1:A2)"), QStringLiteral("=SUMA(A1:A2)")},
      {QStringLiteral("con\x01" "control\x1f"), QStringLiteral("concontrol")},
      {QStringLiteral("sin par ") + QChar(0xD800) + QStringLiteral(" fin"), QStringLiteral("sin par  fin")},
      {longText, longText.left(32767)},
  };
  std::vector<QVariantList> rows;
  for (const Case& c : cases) rows.push_back({c.written});
  TableDataset texts({{"Texto", FieldType::Text, 0}}, rows);
  const GridContent content = allRowsOf(texts);
  const QString file = path(QStringLiteral("textos.xlsx"));
  exportGridToFile(file, &content, true, true, true, {}, {}, {}, QStringLiteral("xlsx"));
  const QJsonValue got = python(QStringLiteral(R"(
import json, sys, openpyxl
out = []
for mode in (False, True):
    s = openpyxl.load_workbook(sys.argv[1], read_only=mode).worksheets[0]
    out.append([[c for c in row] for row in s.iter_rows(values_only=True)])
print(json.dumps(out))
)"),
                                {file});
  for (int mode = 0; mode < 2; ++mode) {
    const QJsonArray read = got[mode].toArray();
    ASSERT_EQ(read.size(), std::size(cases) + 2) << "read_only=" << mode;
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(read[int(i) + 1], QJsonArray{cases[i].read}) << "read_only=" << mode << " case " << i;
    }
  }
}

// A number no workbook cell can hold keeps the text the grid shows, in both
// workbook types.
TEST_F(XlsxWorkbookTest, NumbersWithoutAValueKeepTheirText) {
  TableDataset numbers({{"Promedio", FieldType::Float, 0}},
                       {{std::numeric_limits<double>::quiet_NaN()}, {std::numeric_limits<double>::infinity()}, {2.5}});
  const GridContent content = allRowsOf(numbers);
  for (const char* type : {"xls", "xlsx"}) {
    const QString file = path(QStringLiteral("numeros.") + QLatin1String(type));
    exportGridToFile(file, &content, true, true, true, {}, {}, {}, QLatin1String(type));
    const QJsonValue got = python(QStringLiteral(R"(
import json, sys
if sys.argv[1].endswith('.xls'):
    import xlrd
    s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
    print(json.dumps([s.cell_value(r, 0) for r in range(1, 4)]))
else:
    import openpyxl
    s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
    print(json.dumps([s.cell(r, 1).value for r in range(2, 5)]))
)"),
                                  {file});
    EXPECT_EQ(got.toArray(), (QJsonArray{content.text(0, 0), content.text(1, 0), 2.5})) << type;
  }
}

TEST_F(XlsxWorkbookTest, SheetNamesAreMadeValidAndKeptApart) {
  const std::pair<QString, QString> names[] = {
      {QStringLiteral("Año: 2015/2016 [A*B?]\\"), QStringLiteral("Año_ 2015_2016 _A_B___")},
      {QStringLiteral("'citado'"), QStringLiteral("_citado_")},
      {QStringLiteral("Servicios por tipo de curso y edad"), QStringLiteral("Servicios por tipo de curso y e")},
  };
  for (const auto& [given, expected] : names) EXPECT_EQ(XlsxWorkbook::sheetNameFor(given), expected);

  // Names that differ only in case are one name to a workbook: refused, and
  // nothing is left behind.
  std::unique_ptr<TableDataset> data{courseData()};
  const GridContent content = allRowsOf(*data);
  const QString file = path(QStringLiteral("hojas.xlsx"));
  try {
    XlsxWorkbook book(file);
    book.addSheet(QStringLiteral("Servicios"), content, {});
    book.addSheet(QStringLiteral("SERVICIOS"), content, {});
    book.commit();
    ADD_FAILURE() << "a second sheet named alike was accepted";
  } catch (const FileCreationError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No se puede crear el archivo %1: ya hay una hoja SERVICIOS").arg(file));
  }
  EXPECT_EQ(filesIn(dir.path()), QStringList());
}

// No row is dropped past a worksheet's 1,048,576 rows: the grid goes on in a
// second sheet that starts with the header row and ends with the footer.
// Read as raw XML: openpyxl would take minutes over a million rows.
TEST_F(XlsxWorkbookTest, RowsPastOneWorksheetGoOnInTheNext) {
  const int count = 1048600;
  std::vector<QVariantList> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i) rows.push_back({qint64(i)});
  TableDataset many({{"N", FieldType::Integer, 0}}, std::move(rows));
  const GridContent content = allRowsOf(many);
  const QString file = path(QStringLiteral("grande.xlsx"));
  exportGridToFile(file, &content, true, true, true, {}, {}, {}, QStringLiteral("xlsx"));
  const QJsonValue got = python(QStringLiteral(R"py(
import json, re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
out = {}
expected = 0
ordered = True
for name in ('xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml'):
    xml = z.read(name).decode()
    rows = re.findall(r'<row r="(\d+)">(.*?)</row>', xml)
    values = [re.search(r'<v>([^<]*)</v>', cells) for _, cells in rows]
    for v in values:
        if v:
            ordered &= int(v.group(1)) == expected
            expected += 1
    out[name] = {'rows': len(rows), 'numbered': [int(r) for r, _ in rows] == list(range(1, len(rows) + 1)),
                 'header': 'N' in rows[0][1], 'footer': 's="3"' in rows[-1][1],
                 'dimension': re.search(r'<dimension ref="([^"]*)"', xml).group(1)}
out['values'] = expected
out['ordered'] = ordered
out['sheets'] = re.findall(r'<sheet name="([^"]*)"', z.read('xl/workbook.xml').decode())
print(json.dumps(out))
)py"),
                                {file});
  const QJsonObject first = got[QStringLiteral("xl/worksheets/sheet1.xml")].toObject();
  const QJsonObject second = got[QStringLiteral("xl/worksheets/sheet2.xml")].toObject();
  EXPECT_EQ(got[QStringLiteral("sheets")].toArray(), (QJsonArray{QStringLiteral("Hoja1"), QStringLiteral("Hoja2")}));
  EXPECT_EQ(first[QStringLiteral("rows")].toInt(), 1048576);
  EXPECT_EQ(first[QStringLiteral("dimension")].toString(), QStringLiteral("A1:A1048576"));
  EXPECT_FALSE(first[QStringLiteral("footer")].toBool());
  // Header, the 25 rows the first sheet had no room for, footer.
  EXPECT_EQ(second[QStringLiteral("rows")].toInt(), 27);
  EXPECT_EQ(second[QStringLiteral("dimension")].toString(), QStringLiteral("A1:A27"));
  EXPECT_TRUE(second[QStringLiteral("footer")].toBool());
  for (const QJsonObject& sheet : {first, second}) {
    EXPECT_TRUE(sheet[QStringLiteral("header")].toBool());
    EXPECT_TRUE(sheet[QStringLiteral("numbered")].toBool());
  }
  EXPECT_EQ(got[QStringLiteral("values")].toInt(), count);
  EXPECT_TRUE(got[QStringLiteral("ordered")].toBool());
}

// An entry larger than several compression pieces (compressed on different
// threads, joined at full-flush boundaries) reads back byte for byte with a
// correct CRC; so do an empty entry, one that ends on a piece boundary and
// one of bytes that do not compress (stored blocks, output larger than input).
// So with each compressor the build has: ISA-L's and zlib's (the only one
// where ISA-L is missing).
TEST_F(XlsxWorkbookTest, EntriesCompressedInPiecesReadBackWhole) {
  std::string big;
  for (int i = 0; big.size() < 3 * ParallelDeflate::kPiece + 12345; ++i)
    big += "<row r=\"" + std::to_string(i) + "\"><c t=\"n\"><v>" + std::to_string(i * 7919 % 100003) + "</v></c></row>";
  const std::string exact(2 * ParallelDeflate::kPiece, 'x');
  std::string noise(ParallelDeflate::kPiece + ParallelDeflate::kPiece / 2, '\0');
  std::uint64_t state = 88172645463325252ull;
  for (char& c : noise) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    c = static_cast<char>(state >> 56);
  }
  const auto sum = [](const std::string& s) {
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(s), QCryptographicHash::Sha256).toHex());
  };
  for (const auto engine : {ParallelDeflate::Engine::Isal, ParallelDeflate::Engine::Zlib}) {
    if (!ParallelDeflate::available(engine)) continue;
    SCOPED_TRACE(engine == ParallelDeflate::Engine::Isal ? "ISA-L" : "zlib");
    const QString file = path(engine == ParallelDeflate::Engine::Isal ? QStringLiteral("isal.zip") : QStringLiteral("zlib.zip"));
    {
      ZipPackage zip(file, file, engine);
      zip.beginEntry("grande.xml", true);
      for (std::size_t at = 0; at < big.size(); at += 100000) zip.write(std::string_view(big).substr(at, 100000));
      zip.endEntry();
      zip.beginEntry("vacia.xml");
      zip.endEntry();
      zip.beginEntry("exacta.xml");
      zip.write(exact);
      zip.endEntry();
      zip.beginEntry("ruido.bin");
      zip.write(noise);
      zip.endEntry();
      zip.close();
    }
    const QJsonValue got = python(QStringLiteral(R"(
import hashlib, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({'crc': z.testzip(), 'names': z.namelist(),
                  'sums': [hashlib.sha256(z.read(n)).hexdigest() for n in z.namelist()]}))
)"),
                                  {file});
    EXPECT_TRUE(got[QStringLiteral("crc")].isNull());
    EXPECT_EQ(got[QStringLiteral("sums")].toArray(), (QJsonArray{sum(big), sum(std::string()), sum(exact), sum(noise)}));
  }
}

// The zlib compressor (the one where ISA-L is missing) writes a package that
// openpyxl reads with the same cells, formats and sheets as ISA-L's: a grid
// of several compression pieces, with texts that need escaping, numbers,
// dates and empty cells. Every part holds the same bytes once inflated; the
// compressed sheets differ, so each file was made by its own compressor.
TEST_F(XlsxWorkbookTest, ZlibAndIsalPackagesHoldTheSameCells) {
  if (!ParallelDeflate::available(ParallelDeflate::Engine::Isal)) GTEST_SKIP() << "ISA-L is not in this build";
  std::vector<QVariantList> rows;
  const int n = 3000;  // long notes: several pieces of XML in few cells
  for (int r = 0; r < n; ++r)
    rows.push_back({QStringLiteral("Ñandú <%1> & \"東京\" ").arg(r), r % 7 ? QVariant(r * 0.25) : QVariant(),
                    QDate(1999, 12, 31).addDays(r % 4000),
                    QStringLiteral("curso %1; ").arg(r * 7919 % 1000).repeated(80)});
  TableDataset big({{QStringLiteral("Nombre"), FieldType::Text, 30}, {QStringLiteral("Nota"), FieldType::Float, 0},
                    {QStringLiteral("Alta"), FieldType::Date, 0}, {QStringLiteral("Notas"), FieldType::Text, 20}},
                   std::move(rows));
  const GridContent content = allRowsOf(big);
  QStringList files;
  for (const auto engine : {ParallelDeflate::Engine::Isal, ParallelDeflate::Engine::Zlib}) {
    files << path(engine == ParallelDeflate::Engine::Isal ? QStringLiteral("isal.xlsx") : QStringLiteral("zlib.xlsx"));
    XlsxWorkbook book(files.back(), false, engine);
    ExportOptions options;
    options.nativeFormat = true;
    options.title = QStringLiteral("Alumnos");
    book.addSheet(QStringLiteral("Alumnos"), content, options);
    book.addSheet(QStringLiteral("Texto"), contentOf(big, {0, 1, 2}), {});
    book.commit();
  }
  const QJsonValue got = python(QStringLiteral(R"PY(
import json, sys, zipfile, openpyxl
def cells(name):
    book = openpyxl.load_workbook(name, read_only=True)
    return [[book.sheetnames]] + [[[str(c.value), c.number_format] for c in row] for ws in book for row in ws.iter_rows()]
isal, zlib = (zipfile.ZipFile(f) for f in sys.argv[1:3])
a, b = cells(sys.argv[1]), cells(sys.argv[2])
print(json.dumps({
    'crc': [isal.testzip(), zlib.testzip()],
    'rows': len(b), 'sameCells': a == b,
    'sameParts': isal.namelist() == zlib.namelist() and all(isal.read(p) == zlib.read(p) for p in isal.namelist()),
    'sheetXml': isal.getinfo('xl/worksheets/sheet1.xml').file_size,
    'compressed': [z.getinfo('xl/worksheets/sheet1.xml').compress_size for z in (isal, zlib)],
    'firstRow': b[3][:4]}))
)PY"),
                                {files[0], files[1]});
  EXPECT_EQ(got[QStringLiteral("crc")].toArray(), (QJsonArray{QJsonValue(), QJsonValue()}));
  EXPECT_TRUE(got[QStringLiteral("sameCells")].toBool());
  EXPECT_TRUE(got[QStringLiteral("sameParts")].toBool());
  // Title, header, rows, footer of each sheet, and the sheet names.
  EXPECT_EQ(got[QStringLiteral("rows")].toInt(), 1 + (n + 3) + (3 + 2));
  EXPECT_GT(got[QStringLiteral("sheetXml")].toInteger(), 2 * static_cast<qint64>(ParallelDeflate::kPiece));
  const QJsonArray compressed = got[QStringLiteral("compressed")].toArray();
  EXPECT_NE(compressed[0].toInteger(), compressed[1].toInteger());
  EXPECT_EQ(got[QStringLiteral("firstRow")].toArray(),
            (QJsonArray{QJsonArray{QStringLiteral("Ñandú <0> & \"東京\" "), QStringLiteral("General")},
                        QJsonArray{QStringLiteral("None"), QJsonValue()},  // an empty cell has no format
                        QJsonArray{QStringLiteral("1999-12-31 00:00:00"), QStringLiteral("dd/mm/yyyy")},
                        QJsonArray{QStringLiteral("curso 0; ").repeated(80), QStringLiteral("General")}}));
}

// A grid large enough to be written in ranges of rows on several threads,
// batch after batch, reads back in view order with every row numbered in
// sequence after the title and header rows.
TEST_F(XlsxWorkbookTest, LargeSheetsWrittenInRangesKeepTheirOrder) {
  std::vector<QVariantList> rows;
  const int n = 9001;
  for (int r = 0; r < n; ++r)
    rows.push_back({QStringLiteral("fila %1").arg(r), r % 5 ? QVariant(qint64(r)) : QVariant(), QDate(2015, 1, 1).addDays(r % 365)});
  TableDataset big({{QStringLiteral("Nombre"), FieldType::Text, 20}, {QStringLiteral("Numero"), FieldType::Integer, 0},
                    {QStringLiteral("Alta"), FieldType::Date, 0}},
                   std::move(rows));
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = n - 1 - i;  // sorted backwards
  const QString file = path(QStringLiteral("grande.xlsx"));
  {
    XlsxWorkbook book(file);
    ExportOptions titled;
    titled.nativeFormat = true;
    titled.title = QStringLiteral("Título");
    book.addSheet(QStringLiteral("Hoja"), contentOf(big, order), titled);
    book.commit();
  }
  const QJsonValue got = python(QStringLiteral(R"PY(
import json, sys, zipfile, re, openpyxl
z = zipfile.ZipFile(sys.argv[1])
numbers = [int(x) for x in re.findall(rb'<row r="(\d+)"', z.read('xl/worksheets/sheet1.xml'))]
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)['Hoja']
bad = []
values = list(ws.iter_rows(values_only=True))
n = int(sys.argv[2])
for i in range(n):
    r = n - 1 - i
    name, number, day = values[2 + i][:3]
    want = 'fila %d' % r
    if name != want or (number != (r if r % 5 else None)) or day is None:
        bad.append([i, str(name), str(number)])
        if len(bad) > 5: break
print(json.dumps({'sequential': numbers == list(range(1, len(numbers) + 1)), 'rows': len(values), 'bad': bad}))
)PY"),
                                {file, QString::number(n)});
  EXPECT_TRUE(got[QStringLiteral("sequential")].toBool());
  EXPECT_EQ(got[QStringLiteral("rows")].toInt(), n + 3);  // title, header, rows, footer
  EXPECT_EQ(got[QStringLiteral("bad")].toArray(), QJsonArray());
}

// A thread kept to one processor (a campus written beside another) makes its
// rows in one range and keeps one compression piece in flight, yet writes the
// same package: every entry's stored (compressed) bytes equal those written
// on every processor, over a sheet several pieces long.
TEST_F(XlsxWorkbookTest, OneProcessorsShareWritesTheSameBytes) {
  std::vector<QVariantList> rows;
  const int n = 40000;
  for (int r = 0; r < n; ++r)
    rows.push_back({QStringLiteral("alumno %1 <%2>").arg(r).arg(r % 97), qint64(r) * 7919 % 100003,
                    QDate(2015, 1, 1).addDays(r % 700)});
  TableDataset big({{QStringLiteral("Nombre"), FieldType::Text, 30}, {QStringLiteral("Numero"), FieldType::Integer, 0},
                    {QStringLiteral("Alta"), FieldType::Date, 0}},
                   std::move(rows));
  const auto write = [&](const QString& file) {
    XlsxWorkbook book(file, true);
    ExportOptions options;
    options.nativeFormat = true;
    options.title = QStringLiteral("Título");
    book.addSheet(QStringLiteral("Alumnos"), allRowsOf(big), options);
    book.commit();
  };
  const QString all = path(QStringLiteral("todos.xlsx"));
  const QString one = path(QStringLiteral("uno.xlsx"));
  write(all);
  {
    const ProcessorShare share(1);
    EXPECT_EQ(RowRanges(n, 1000).parts(), 1);
    write(one);
  }
  EXPECT_EQ(RowRanges(n, 1000).parts(), std::min(ProcessorShare::machine(), n / 1000)) << "the share ends with its scope";
  const QJsonValue got = python(QStringLiteral(R"PY(
import hashlib, json, struct, sys, zipfile
def entries(name):
    z = zipfile.ZipFile(name)
    assert z.testzip() is None
    out = {}
    with open(name, 'rb') as f:
        for i in z.infolist():
            f.seek(i.header_offset)
            head = f.read(30)
            skip = struct.unpack('<HH', head[26:30])
            f.seek(i.header_offset + 30 + skip[0] + skip[1])
            out[i.filename] = [i.compress_type, i.CRC, hashlib.sha256(f.read(i.compress_size)).hexdigest()]
    return out, z.getinfo('xl/worksheets/sheet1.xml').file_size
a, size = entries(sys.argv[1])
b, _ = entries(sys.argv[2])
print(json.dumps({'same': a == b, 'names': sorted(a) == sorted(b), 'sheet': size}))
)PY"),
                                {all, one});
  EXPECT_TRUE(got[QStringLiteral("names")].toBool());
  EXPECT_TRUE(got[QStringLiteral("same")].toBool());
  EXPECT_GT(got[QStringLiteral("sheet")].toDouble(), 2.0 * ParallelDeflate::kPiece) << "several pieces long";
}

}  // namespace
}  // namespace tabulex::testing
