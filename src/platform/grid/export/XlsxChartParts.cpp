#include "XlsxChartParts.h"

#include <QLocale>
#include <algorithm>

#include "Markup.h"
#include "XlsxParts.h"

namespace tabulex {

QString xlsxColumnName(int column) {
  QString name;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(u'A' + (c - 1) % 26));
  return name;
}

QString xlsxCellReference(const QString& sheet, int column, int row) {
  QString quoted = sheet;
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + quoted + QStringLiteral("'!$") + xlsxColumnName(column) + QLatin1Char('$') +
         QString::number(row);
}

namespace xlsx_chart_parts {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr int kChartRows = 22;     // rows an anchored chart spans
constexpr int kChartColumn = 6;    // charts begin at column G, beside their data
constexpr int kChartColumns = 10;

std::string text(const QString& s) { return escapeXmlText(s).toStdString(); }
std::string number(int n) { return std::to_string(n); }
std::string value(double v) { return QString::number(v, 'g', 15).toStdString(); }

int blockRows(const XlsxChart& c) { return 2 + static_cast<int>(c.categories.size()); }

std::string inlineCell(const std::string& ref, const QString& s, int style) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"" + (style ? " s=\"" + number(style) + "\"" : "") + "><is><t xml:space=\"preserve\">" +
         text(s) + "</t></is></c>";
}

std::string ref(int column, int row) { return xlsxColumnName(column).toStdString() + number(row); }

// The chart's fills: dark, light, hatched, cross-hatched, so that a grayscale
// print still tells the series apart (the same order as on screen).
std::string fill(int series) {
  switch (series % 4) {
    case 0: return "<a:solidFill><a:srgbClr val=\"1F3A68\"/></a:solidFill>";
    case 1: return "<a:solidFill><a:srgbClr val=\"F2C14E\"/></a:solidFill>";
    case 2:
      return "<a:pattFill prst=\"wdUpDiag\"><a:fgClr><a:srgbClr val=\"5B8C5A\"/></a:fgClr><a:bgClr><a:srgbClr "
             "val=\"FFFFFF\"/></a:bgClr></a:pattFill>";
    default:
      return "<a:pattFill prst=\"smGrid\"><a:fgClr><a:srgbClr val=\"A03A3A\"/></a:fgClr><a:bgClr><a:srgbClr "
             "val=\"FFFFFF\"/></a:bgClr></a:pattFill>";
  }
}

std::string richTitle(const QString& s) {
  return "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>" + text(s) +
         "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

std::string strCache(const QStringList& texts) {
  std::string out = "<c:strCache><c:ptCount val=\"" + number(texts.size()) + "\"/>";
  for (int i = 0; i < texts.size(); ++i) out += "<c:pt idx=\"" + number(i) + "\"><c:v>" + text(texts[i]) + "</c:v></c:pt>";
  return out + "</c:strCache>";
}

QString range(const QString& sheet, int column, int firstRow, int lastRow) {
  const QString first = xlsxCellReference(sheet, column, firstRow);
  return first + QStringLiteral(":$") + xlsxColumnName(column) + QLatin1Char('$') + QString::number(lastRow);
}

// Counts without sign on both sides of zero.
const char* numberFormat(const XlsxChart& c) { return c.mirrored ? "#,##0;#,##0" : "#,##0"; }

}  // namespace

std::vector<Layout> layout(const std::vector<XlsxChart>& charts) {
  std::vector<Layout> out;
  int row = 1;
  for (const XlsxChart& c : charts) {
    out.push_back({row});
    row += std::max(blockRows(c) + 2, kChartRows + 2);
  }
  return out;
}

std::string worksheet(const QString&, const std::vector<XlsxChart>& charts) {
  std::string out = kDeclaration;
  out +=
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<cols><col min=\"1\" max=\"1\" width=\"22\" customWidth=\"1\"/></cols><sheetData>";
  const std::vector<Layout> places = layout(charts);
  for (size_t k = 0; k < charts.size(); ++k) {
    const XlsxChart& c = charts[k];
    const int top = places[k].firstRow;
    out += "<row r=\"" + number(top) + "\">" + inlineCell(ref(0, top), c.title, kXlsxTitle) + "</row>";
    out += "<row r=\"" + number(top + 1) + "\">" + inlineCell(ref(0, top + 1), c.categoryTitle, kXlsxHeader);
    for (size_t s = 0; s < c.series.size(); ++s)
      out += inlineCell(ref(static_cast<int>(s) + 1, top + 1), c.series[s].name, kXlsxHeader);
    out += "</row>";
    for (int i = 0; i < c.categories.size(); ++i) {
      const int row = top + 2 + i;
      out += "<row r=\"" + number(row) + "\">" + inlineCell(ref(0, row), c.categories[i], kXlsxPlain);
      for (size_t s = 0; s < c.series.size(); ++s) {
        out += "<c r=\"" + ref(static_cast<int>(s) + 1, row) + "\"><f>" + text(c.series[s].formulas[i]) + "</f><v>" +
               value(c.series[s].values[i]) + "</v></c>";
      }
      out += "</row>";
    }
  }
  out += "</sheetData><drawing r:id=\"rId1\"/></worksheet>";
  return out;
}

std::string worksheetRelationships(int drawingNumber) {
  return std::string(kDeclaration) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRelationshipType + "drawing\" Target=\"../drawings/drawing" +
         number(drawingNumber) + ".xml\"/></Relationships>";
}

std::string drawing(const std::vector<XlsxChart>& charts) {
  std::string out = kDeclaration;
  out +=
      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
  const std::vector<Layout> places = layout(charts);
  for (size_t k = 0; k < charts.size(); ++k) {
    const int row = places[k].firstRow - 1;  // anchors count rows from 0
    out += "<xdr:twoCellAnchor><xdr:from><xdr:col>" + number(kChartColumn) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           number(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>" +
           number(kChartColumn + kChartColumns) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           number(row + kChartRows) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
           "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" + number(static_cast<int>(k) + 2) +
           "\" name=\"" + text(charts[k].title) +
           "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" "
           "cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rId" +
           number(static_cast<int>(k) + 1) +
           "\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>";
  }
  out += "</xdr:wsDr>";
  return out;
}

std::string drawingRelationships(int firstChart, int chartCount) {
  std::string out = kDeclaration;
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (int i = 0; i < chartCount; ++i) {
    out += "<Relationship Id=\"rId" + number(i + 1) + "\" Type=\"" + kRelationshipType + "chart\" Target=\"../charts/chart" +
           number(firstChart + i) + ".xml\"/>";
  }
  return out + "</Relationships>";
}

std::string chart(const QString& sheetName, const XlsxChart& c, int firstRow) {
  const int firstData = firstRow + 2;
  const int lastData = firstRow + 1 + static_cast<int>(c.categories.size());
  const bool stacked = c.stacked || c.mirrored;
  std::string out = kDeclaration;
  out +=
      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<c:roundedCorners val=\"0\"/><c:chart>" +
      richTitle(c.title) + "<c:autoTitleDeleted val=\"0\"/><c:plotArea><c:layout/><c:barChart><c:barDir val=\"" +
      (c.horizontal ? "bar" : "col") + "\"/><c:grouping val=\"" + (stacked ? "stacked" : "clustered") +
      "\"/><c:varyColors val=\"0\"/>";
  QStringList categoryTexts = c.categories;
  for (size_t s = 0; s < c.series.size(); ++s) {
    const XlsxChartSeries& series = c.series[s];
    const int column = static_cast<int>(s) + 1;
    out += "<c:ser><c:idx val=\"" + number(static_cast<int>(s)) + "\"/><c:order val=\"" + number(static_cast<int>(s)) +
           "\"/><c:tx><c:strRef><c:f>" + text(xlsxCellReference(sheetName, column, firstRow + 1)) + "</c:f>" +
           strCache({series.name}) + "</c:strRef></c:tx><c:spPr>" + fill(static_cast<int>(s)) +
           "<a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>"
           "<c:invertIfNegative val=\"0\"/><c:dLbls><c:numFmt formatCode=\"" + numberFormat(c) +
           "\" sourceLinked=\"0\"/><c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr><c:showLegendKey val=\"0\"/><c:showVal val=\"1\"/>"
           "<c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>"
           "<c:cat><c:strRef><c:f>" + text(range(sheetName, 0, firstData, lastData)) + "</c:f>" + strCache(categoryTexts) +
           "</c:strRef></c:cat><c:val><c:numRef><c:f>" + text(range(sheetName, column, firstData, lastData)) +
           "</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" + number(categoryTexts.size()) + "\"/>";
    for (size_t i = 0; i < series.values.size(); ++i)
      out += "<c:pt idx=\"" + number(static_cast<int>(i)) + "\"><c:v>" + value(series.values[i]) + "</c:v></c:pt>";
    out += "</c:numCache></c:numRef></c:val></c:ser>";
  }
  out += std::string("<c:gapWidth val=\"") + (stacked ? "50" : "80") + "\"/>" + (stacked ? "<c:overlap val=\"100\"/>" : "") +
         "<c:axId val=\"1001\"/><c:axId val=\"1002\"/></c:barChart>";
  out += std::string("<c:catAx><c:axId val=\"1001\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"") + (c.horizontal ? "l" : "b") + "\"/>" + richTitle(c.categoryTitle) +
         "<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/>"
         "<c:tickLblPos val=\"low\"/><c:crossAx val=\"1002\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/>"
         "<c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>";
  out += std::string("<c:valAx><c:axId val=\"1002\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"") + (c.horizontal ? "b" : "l") + "\"/><c:majorGridlines/>" + richTitle(c.valueTitle) +
         "<c:numFmt formatCode=\"" + numberFormat(c) + "\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/>"
         "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"1001\"/><c:crosses val=\"autoZero\"/>"
         "<c:crossBetween val=\"between\"/></c:valAx>";
  out += "</c:plotArea><c:legend><c:legendPos val=\"b\"/><c:overlay val=\"0\"/></c:legend><c:plotVisOnly val=\"1\"/>"
         "<c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";
  return out;
}

std::string contentTypeOverrides(int drawingNumber, int firstChart, int chartCount) {
  std::string out = "<Override PartName=\"/xl/drawings/drawing" + number(drawingNumber) +
                    ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
  for (int i = 0; i < chartCount; ++i) {
    out += "<Override PartName=\"/xl/charts/chart" + number(firstChart + i) +
           ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>";
  }
  return out;
}

}  // namespace xlsx_chart_parts

}  // namespace tabulex
