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

void appendXmlTextUtf8(std::string& out, QStringView text) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(text.size()) * kXmlTextUtf8Max);
  out.resize(static_cast<std::size_t>(writeXmlTextUtf8(out.data() + at, text) - out.data()));
}

char* writeXmlTextUtf8(char* p, QStringView text) {
  const char16_t* s = text.utf16();
  const char16_t* const end = s + text.size();
  const auto put = [&p](const char* literal, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) *p++ = literal[i];
  };
  while (s != end) {
    const char16_t c = *s++;
    if (c < 0x80) {
      switch (c) {
        case u'&': put("&amp;", 5); continue;
        case u'<': put("&lt;", 4); continue;
        case u'>': put("&gt;", 4); continue;
        case u'"': put("&quot;", 6); continue;
        case u'\r': put("&#13;", 5); continue;
        default:
          if (allowedInXml(c)) *p++ = static_cast<char>(c);
          continue;
      }
    }
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && s != end && QChar::isLowSurrogate(*s)) {
      const char32_t u = QChar::surrogateToUcs4(c, *s++);
      *p++ = static_cast<char>(0xF0 | (u >> 18));
      *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (!QChar::isSurrogate(c) && allowedInXml(c)) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return p;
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
