/*
 * Checks the HTML and XML grid exports, and the XML stylesheet, by reading the written files back
 * with outside tools: a Python script with the standard HTML or XML parser, xmllint for
 * well-formedness, and xsltproc for the stylesheet. The parsed title, table and row cells are then
 * compared with expectedLines of the same content. A last test checks that the one-pass UTF-8 XML
 * escaper gives the same bytes as escaping first and encoding after.
 */
#include <memory>

#include "ExportTestSupport.h"
#include "GridExport.h"
#include "Markup.h"

namespace tabulex::testing {
namespace {

// Parses an HTML document: the title, the number of tables and the cell
// texts of every row (an empty cell's &nbsp; read as empty).
const char* const kHtmlTable = R"(
import json, sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.title = None; self.tables = 0; self.rows = []; self.cell = None; self.intitle = False
    def handle_starttag(self, tag, attrs):
        if tag == 'title': self.intitle = True; self.title = ''
        if tag == 'table': self.tables += 1
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.cell = ''
        if tag == 'br' and self.cell is not None: self.cell += '\n'
    def handle_endtag(self, tag):
        if tag == 'title': self.intitle = False
        if tag == 'td':
            self.rows[-1].append('' if self.cell.strip('\xa0 \r\n') == '' else self.cell); self.cell = None
    def handle_data(self, data):
        if self.intitle: self.title += data
        elif self.cell is not None: self.cell += data
raw = open(sys.argv[1], 'rb').read()
enc = sys.argv[2]
text = raw[2:].decode('utf-16-le') if enc == 'utf-16' else raw.decode('utf-8')
p = P(); p.feed(text)
print(json.dumps({'bom': raw[:2] == b'\xff\xfe', 'head': text[:120], 'title': p.title, 'tables': p.tables, 'rows': p.rows}))
)";

class MarkupExportTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so data must stay above content: allRowsOf reads
  // *data while content is being built.
  QTemporaryDir dir;
  std::unique_ptr<TableDataset> data{courseData()};
  GridContent content = allRowsOf(*data);
};

// The course data set holds three rows, so every export here has a header line, those three rows
// and a footer line.
TEST_F(MarkupExportTest, HtmlIsUtf16WithTheTitleAndOneTableOfAllLines) {
  const QString file = dir.filePath(QStringLiteral("Servicios 2015.html"));
  // The path is given without an extension, and the test expects the file under it with .html
  // added; the title inside is that base name.
  exportGridToFile(dir.filePath(QStringLiteral("Servicios 2015")), &content, true, true, false, {}, {}, {},
                   QStringLiteral("html"));
  // The script drops the first two bytes before decoding as UTF-16LE, so the bom check is what
  // proves those bytes were a little-endian byte-order mark and not text.
  const QJsonValue doc = python(QString::fromUtf8(kHtmlTable), {file, QStringLiteral("utf-16")});
  EXPECT_TRUE(doc[QStringLiteral("bom")].toBool());
  EXPECT_TRUE(doc[QStringLiteral("head")].toString().startsWith(
      QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">")));
  EXPECT_EQ(doc[QStringLiteral("title")].toString(), QStringLiteral("Servicios 2015"));
  EXPECT_EQ(doc[QStringLiteral("tables")].toInt(), 1);
  // A cell that holds only &nbsp;, spaces or line ends is read as empty, so empty grid cells can
  // match the empty strings in expectedLines.
  EXPECT_EQ(doc[QStringLiteral("rows")].toArray(), expectedLines(content));
}

TEST_F(MarkupExportTest, XmlIsWellFormedUtf16WithItsStructure) {
  const QString file = dir.filePath(QStringLiteral("x.xml"));
  exportGridToFile(file, &content, true, true, false, {}, {}, {}, QStringLiteral("xml"));

  // xmllint --noout prints nothing and exits 0 only for a well-formed document; its error text is
  // shown when the check fails.
  const ProcessResult lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();

  const QJsonValue doc = python(QStringLiteral(R"(
import json, sys
import xml.etree.ElementTree as ET
raw = open(sys.argv[1], 'rb').read()
text = raw[2:].decode('utf-16-le')
root = ET.fromstring(raw)
lines = root.find('LINES')
print(json.dumps({
  'bom': raw[:2] == b'\xff\xfe',
  'prolog': text.split('\n')[0:2],
  'root': root.tag,
  'children': [c.tag for c in root],
  'title': root.findtext('TITLE'),
  'styleIds': [s.get('Id') for s in root.find('STYLES').findall('STYLE')],
  'colCount': lines.get('ColCount'), 'rowCount': lines.get('RowCount'),
  'lines': [[(c.text or '') for c in line.findall('CELL')] for line in lines.findall('LINE')],
}))
)"),
                                {file});
  EXPECT_TRUE(doc[QStringLiteral("bom")].toBool());
  // Lines end in CR LF, and the script splits on LF only, so each prolog line keeps its trailing
  // \r. The stylesheet link names x.xsl, the file's base name with .xsl.
  EXPECT_EQ(doc[QStringLiteral("prolog")].toArray(),
            toJson({QStringLiteral("<?xml version=\"1.0\"?>\r"),
                    QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"x.xsl\"?>\r")}));
  EXPECT_EQ(doc[QStringLiteral("root")].toString(), QStringLiteral("CACHE"));
  EXPECT_EQ(doc[QStringLiteral("children")].toArray(),
            toJson({QStringLiteral("TITLE"), QStringLiteral("STYLES"), QStringLiteral("LINES")}));
  EXPECT_EQ(doc[QStringLiteral("title")].toString(), QStringLiteral("x"));
  EXPECT_EQ(doc[QStringLiteral("styleIds")].toArray(),
            toJson({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  // Eight is the number of course columns (Nombre through Activo). Five is the header, the three
  // rows and the footer, the same lines that expectedLines lists.
  EXPECT_EQ(doc[QStringLiteral("colCount")].toString(), QStringLiteral("8"));
  EXPECT_EQ(doc[QStringLiteral("rowCount")].toString(), QStringLiteral("5"));
  EXPECT_EQ(doc[QStringLiteral("lines")].toArray(), expectedLines(content));
}

TEST_F(MarkupExportTest, TheStylesheetRendersTheDocumentAsATable) {
  const QString file = dir.filePath(QStringLiteral("x.xml"));
  exportGridToFile(file, &content, true, true, false, {}, {}, {}, QStringLiteral("xml"));
  const QString html = dir.filePath(QStringLiteral("rendered.html"));
  // xsltproc applies the x.xsl written next to x.xml and writes rendered.html; that output is read
  // as UTF-8 with no byte-order mark.
  const ProcessResult xslt = run(QStringLiteral("xsltproc"),
                                 {QStringLiteral("-o"), html, dir.filePath(QStringLiteral("x.xsl")), file});
  ASSERT_EQ(xslt.exitCode, 0) << xslt.err.toStdString();
  const QJsonValue doc = python(QString::fromUtf8(kHtmlTable), {html, QStringLiteral("utf-8")});
  EXPECT_EQ(doc[QStringLiteral("title")].toString(), QStringLiteral("x"));
  EXPECT_EQ(doc[QStringLiteral("tables")].toInt(), 1);
  EXPECT_EQ(doc[QStringLiteral("rows")].toArray(), expectedLines(content));
}

TEST_F(MarkupExportTest, CharactersXmlForbidsDoNotBreakTheDocument) {
  // Control characters below 0x20, a CDATA terminator and comment markers, and a lone high
  // surrogate are all invalid or risky in XML text; only well-formedness is checked, not what the
  // cells read back as.
  TableDataset odd({{"Nota", FieldType::Text, 20}},
                   {{QStringLiteral("a\x01" "b\x1f" "c")}, {QStringLiteral("]]> <!-- -->")}, {QString(QChar(0xD800))}});
  const GridContent grid = allRowsOf(odd);
  const QString file = dir.filePath(QStringLiteral("raro.xml"));
  exportGridToFile(file, &grid, true, true, false, {}, {}, {}, QStringLiteral("xml"));
  const ProcessResult lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
}

// XML readers turn a bare carriage return into a line feed: the document
// must carry it in a form that reads back as written.
TEST_F(MarkupExportTest, XmlKeepsCarriageReturns) {
  TableDataset lines({{"Nota", FieldType::Text, 20}},
                     {{QStringLiteral("línea 1\r\nlínea 2")}, {QStringLiteral("solo\r")}, {QStringLiteral("\rinicio")}});
  const GridContent grid = allRowsOf(lines);
  const QString file = dir.filePath(QStringLiteral("lineas.xml"));
  exportGridToFile(file, &grid, true, true, false, {}, {}, {}, QStringLiteral("xml"));
  // LINE elements [1:-1] skip the header and footer lines, so only the three data cells are
  // compared.
  const QJsonValue cells = python(QStringLiteral(R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.fromstring(open(sys.argv[1], 'rb').read())
print(json.dumps([(c.text or '') for line in root.find('LINES').findall('LINE')[1:-1] for c in line.findall('CELL')]))
)"),
                                  {file});
  EXPECT_EQ(cells.toArray(), toJson({QStringLiteral("línea 1\r\nlínea 2"), QStringLiteral("solo\r"), QStringLiteral("\rinicio")}));
}

}  // namespace
}  // namespace tabulex::testing

namespace tabulex::testing {
namespace {

// The one-pass UTF-8 escaper the workbook's sheets use writes what escaping
// the text and then encoding it gives.
TEST(XmlTextUtf8, SameBytesAsEscapingThenEncoding) {
  // Cases cover the empty string, markup characters, control characters, the code points around
  // the UTF-8 two- and three-byte limits, the U+FFFE and U+FFFF non-characters, a valid surrogate
  // pair, and lone surrogate halves in several positions, including a high half at the very end.
  const QString cases[] = {
      QString(),
      QStringLiteral("Ana Pérez"),
      QStringLiteral("<b>&amp;\"x\"</b> 'y' > z"),
      QStringLiteral("a\x01z\x1f\tb\nc\rd\r\n"),
      QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD) + QChar(0x7F) + QChar(0x80) + QChar(0x7FF) + QChar(0x800),
      QString(QChar(0xD83D)) + QChar(0xDE00),                    // a pair
      QString(QChar(0xDC00)) + QChar(0xD83D) + QStringLiteral("x"),  // lone halves
      QString(QChar(0xD83D)),                                    // a high half at the end
      QStringLiteral("Ñandú 東京 ÷ €"),
  };
  for (const QString& text : cases) {
    // Starting from a non-empty buffer checks that the escaper appends and leaves what is already
    // there untouched.
    std::string out = "prefijo";
    appendXmlTextUtf8(out, text);
    EXPECT_EQ(out, "prefijo" + escapeXmlText(text).toUtf8().toStdString()) << text.toStdString();
  }
}

}  // namespace
}  // namespace tabulex::testing
