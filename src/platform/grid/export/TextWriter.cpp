#include "TextWriter.h"

#include "Utf16TextFile.h"

namespace tabulex {

namespace {

bool needsQuotes(const QString& text, const QString& separator) {
  // One pass for the usual one-character separator; a million-row grid
  // passes here for every cell.
  const char16_t sep = separator.size() == 1 ? separator.front().unicode() : u',';
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r')) return true;
    if (c == sep) return true;
  }
  return separator.size() > 1 && text.contains(separator);
}

}  // namespace

QString TextWriter::field(const QString& text, const QString& separator) {
  if (!needsQuotes(text, separator)) return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void TextWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  Utf16TextFile out(path);
  const int columns = content.columnCount();
  const QString lineEnd = QStringLiteral("\r\n");
  const bool framed = !options.beginString.isEmpty() || !options.endString.isEmpty();
  const auto cell = [&](int column, const QString& text) {
    if (column > 0) out << options.separator;
    if (framed) out << options.beginString;
    if (needsQuotes(text, options.separator)) {
      out << field(text, options.separator);
    } else {
      out << text;
    }
    if (framed) out << options.endString;
  };

  if (!options.title.isEmpty()) {
    cell(0, options.title);
    out << lineEnd;
  }
  for (int c = 0; c < columns; ++c) cell(c, content.columns[c].caption);
  out << lineEnd;
  for (int r = 0; r < content.rowCount(); ++r) {
    for (int c = 0; c < columns; ++c) cell(c, content.text(r, c));
    out << lineEnd;
  }
  for (int c = 0; c < columns; ++c) cell(c, QString());  // footer: no summaries
  out << lineEnd;
  out.commit();
}

}  // namespace tabulex
