#include "Markup.h"

namespace tabulex {

namespace {

bool allowedInXml(char16_t c) {
  return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == u'\t' || c == u'\n' || c == u'\r');
}

bool isPlain(const QString& text) {
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || !allowedInXml(c) || QChar::isSurrogate(c)) return false;
  }
  return true;
}

}  // namespace

QString escapeMarkup(const QString& text) {
  if (isPlain(text)) return text;
  QString out;
  out.reserve(text.size() + 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      out.append(text[i]).append(text[i + 1]);
      ++i;
    } else if (QChar::isSurrogate(c) || !allowedInXml(c)) {
      continue;
    } else if (c == u'&') {
      out.append(QLatin1String("&amp;"));
    } else if (c == u'<') {
      out.append(QLatin1String("&lt;"));
    } else if (c == u'>') {
      out.append(QLatin1String("&gt;"));
    } else if (c == u'"') {
      out.append(QLatin1String("&quot;"));
    } else {
      out.append(QChar(c));
    }
  }
  return out;
}

QString escapeXmlText(const QString& text) {
  QString out = escapeMarkup(text);
  if (out.contains(QLatin1Char('\r'))) out.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
  return out;
}

CellStyle dataCellStyle(FieldType type) {
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Float:
      return CellStyle::Number;
    default:
      return CellStyle::Text;
  }
}

const CellStyleLook& cellStyleLook(int style) {
  static const CellStyleLook looks[kCellStyleCount] = {
      {"bold", "#D4D0C8", "left"},     // header
      {"normal", "#FFFFFF", "left"},   // text
      {"normal", "#FFFFFF", "right"},  // number
      {"normal", "#D4D0C8", "left"},   // footer
  };
  return looks[style];
}

}  // namespace tabulex
