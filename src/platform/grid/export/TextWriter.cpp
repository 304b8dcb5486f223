#include "TextWriter.h"

#include "Utf16TextFile.h"

namespace tabulex {

namespace {

bool needsQuotes(const QString& text, const QString& separator) {
  for (QChar c : text) {
    if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') return true;
  }
  return !separator.isEmpty() && text.contains(separator);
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
  const auto cell = [&](int column, const QString& text) {
    if (column > 0) out << options.separator;
    out << options.beginString << field(text, options.separator) << options.endString;
  };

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
