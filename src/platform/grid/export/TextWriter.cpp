#include "TextWriter.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "GridCellText.h"
#include "RowRanges.h"
#include "Utf16TextFile.h"

namespace tabulex {

namespace {

bool needsQuotes(QStringView text, const QString& separator) {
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
  const auto cell = [&](QString& line, int column, QStringView text) {
    if (column > 0) line += options.separator;
    if (framed) line += options.beginString;
    if (needsQuotes(text, options.separator)) {
      line += QLatin1Char('"');
      for (const QChar ch : text) {
        if (ch == u'"') line += QLatin1Char('"');
        line += ch;
      }
      line += QLatin1Char('"');
    } else {
      line += text;
    }
    if (framed) line += options.endString;
  };

  QString head;
  if (!options.title.isEmpty()) {
    cell(head, 0, options.title);
    head += lineEnd;
  }
  for (int c = 0; c < columns; ++c) cell(head, c, content.columns[c].caption);
  head += lineEnd;
  out << head;
  // Rows are formatted in ranges on every processor, a batch at a time so
  // that memory stays that of a batch, and written in order.
  const int rows = content.rowCount();
  constexpr int kRowsPerPart = 2000;  // a part's text stays near a megabyte
  const int batch = kRowsPerPart * RowRanges::processors();
  if (rows >= 2 * kRowsPerPart) RowRanges::warmUp(content);
  std::vector<QString> parts;
  for (int from = 0; from < rows; from += batch) {
    const RowRanges ranges(std::min(batch, rows - from), kRowsPerPart);
    parts.resize(static_cast<std::size_t>(ranges.parts()));
    ranges.run([&](int part, int begin, int end) {
      QString& text = parts[static_cast<std::size_t>(part)];
      text.truncate(0);
      GridCellText cellText(content);
      for (int r = from + begin; r < from + end; ++r) {
        for (int c = 0; c < columns; ++c) cell(text, c, cellText(r, c));
        text += lineEnd;
      }
    });
    for (const QString& p : parts) out << p;
  }
  QString foot;
  for (int c = 0; c < columns; ++c) cell(foot, c, QString());  // footer: no summaries
  foot += lineEnd;
  out << foot;
  out.commit();
}

}  // namespace tabulex
