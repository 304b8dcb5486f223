#include "ChartSvgWriter.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>

namespace tabulex {

namespace {

// Two decimals are finer than any screen or printer needs.
QString num(double v) {
  const double rounded = std::round(v * 100) / 100;
  return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 12);
}

QString color(const QColor& c) { return c.name(QColor::HexRgb); }

// Characters XML 1.0 cannot hold (control characters read from a table)
// are left out rather than making the whole file unreadable.
QString xmlText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar ch : s) {
    const ushort u = ch.unicode();
    if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D) {
      if (u != 0xFFFE && u != 0xFFFF) out += ch;
    }
  }
  return out;
}

QString patternId(const ChartItem& item) {
  return QStringLiteral("hatch-%1-%2")
      .arg(item.hatch == ChartItem::Diagonal ? QStringLiteral("diagonal") : QStringLiteral("cross"),
           color(item.fill).mid(1));
}

void writePattern(QXmlStreamWriter& xml, const ChartItem& item) {
  const double s = kHatchSpacing;
  xml.writeStartElement(QStringLiteral("pattern"));
  xml.writeAttribute(QStringLiteral("id"), patternId(item));
  xml.writeAttribute(QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse"));
  xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
  xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
  xml.writeAttribute(QStringLiteral("width"), num(s));
  xml.writeAttribute(QStringLiteral("height"), num(s));
  xml.writeEmptyElement(QStringLiteral("rect"));
  xml.writeAttribute(QStringLiteral("width"), num(s));
  xml.writeAttribute(QStringLiteral("height"), num(s));
  xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
  xml.writeEmptyElement(QStringLiteral("path"));
  // The same lines as the painter's: x + y = k s, or a square grid.
  const QString d = item.hatch == ChartItem::Diagonal
                        ? QStringLiteral("M-1,1 L1,-1 M0,%1 L%1,0 M%2,%3 L%3,%2").arg(num(s), num(s - 1), num(s + 1))
                        : QStringLiteral("M0,0 V%1 M%1,0 V%1 M0,0 H%1 M0,%1 H%1").arg(num(s));
  xml.writeAttribute(QStringLiteral("d"), d);
  xml.writeAttribute(QStringLiteral("stroke"), color(item.fill));
  xml.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1"));
  xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
  xml.writeEndElement();
}

void writeItem(QXmlStreamWriter& xml, const ChartItem& item) {
  switch (item.kind) {
    case ChartItem::Rect:
      xml.writeEmptyElement(QStringLiteral("rect"));
      xml.writeAttribute(QStringLiteral("x"), num(item.rect.x()));
      xml.writeAttribute(QStringLiteral("y"), num(item.rect.y()));
      xml.writeAttribute(QStringLiteral("width"), num(item.rect.width()));
      xml.writeAttribute(QStringLiteral("height"), num(item.rect.height()));
      if (item.hatch != ChartItem::Solid)
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("url(#%1)").arg(patternId(item)));
      else
        xml.writeAttribute(QStringLiteral("fill"), item.fill.isValid() ? color(item.fill) : QStringLiteral("none"));
      if (item.strokeWidth > 0) {
        xml.writeAttribute(QStringLiteral("stroke"), color(item.stroke));
        xml.writeAttribute(QStringLiteral("stroke-width"), num(item.strokeWidth));
      }
      break;
    case ChartItem::Line:
      xml.writeEmptyElement(QStringLiteral("line"));
      xml.writeAttribute(QStringLiteral("x1"), num(item.line.x1()));
      xml.writeAttribute(QStringLiteral("y1"), num(item.line.y1()));
      xml.writeAttribute(QStringLiteral("x2"), num(item.line.x2()));
      xml.writeAttribute(QStringLiteral("y2"), num(item.line.y2()));
      xml.writeAttribute(QStringLiteral("stroke"), color(item.stroke));
      xml.writeAttribute(QStringLiteral("stroke-width"), num(item.strokeWidth));
      break;
    case ChartItem::Text: {
      static const char* const anchors[] = {"start", "middle", "end"};
      xml.writeStartElement(QStringLiteral("text"));
      xml.writeAttribute(QStringLiteral("x"), num(item.at.x()));
      xml.writeAttribute(QStringLiteral("y"), num(item.at.y()));
      xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("'%1', sans-serif").arg(xmlText(item.family)));
      xml.writeAttribute(QStringLiteral("font-size"), num(item.pixelSize));
      if (item.bold) xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
      if (item.italic) xml.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
      xml.writeAttribute(QStringLiteral("fill"), color(item.color));
      if (item.anchor != ChartItem::Start)
        xml.writeAttribute(QStringLiteral("text-anchor"), QString::fromLatin1(anchors[item.anchor]));
      if (item.rotation != 0)
        xml.writeAttribute(QStringLiteral("transform"), QStringLiteral("rotate(%1 %2 %3)")
                                                            .arg(num(item.rotation), num(item.at.x()), num(item.at.y())));
      xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
      xml.writeCharacters(xmlText(item.text));
      xml.writeEndElement();
      break;
    }
  }
}

}  // namespace

QByteArray ChartSvgWriter::write(const ChartScene& scene, const QSize& size, const QString& title,
                                 const QString& description) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QXmlStreamWriter xml(&buffer);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("svg"));
  xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
  xml.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
  xml.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
  xml.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(num(scene.size.width()), num(scene.size.height())));
  xml.writeTextElement(QStringLiteral("title"), xmlText(title));
  xml.writeTextElement(QStringLiteral("desc"), xmlText(description));

  // One pattern per hatched fill that the chart uses.
  std::map<QString, const ChartItem*> patterns;
  for (const ChartItem& item : scene.items)
    if (item.kind == ChartItem::Rect && item.hatch != ChartItem::Solid) patterns.emplace(patternId(item), &item);
  if (!patterns.empty()) {
    xml.writeStartElement(QStringLiteral("defs"));
    for (const auto& [id, item] : patterns) writePattern(xml, *item);
    xml.writeEndElement();
  }
  for (const ChartItem& item : scene.items) writeItem(xml, item);
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

}  // namespace tabulex
