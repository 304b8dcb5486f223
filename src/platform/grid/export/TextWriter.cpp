#include "TextWriter.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "GridCellText.h"
#include "RowRanges.h"
#include "Utf16Builder.h"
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

void appendQuoted(Utf16Builder& out, QStringView text) {
  out.append(u'"');
  for (const QChar ch : text) {
    if (ch == u'"') out.append(u'"');
    out.append(ch.unicode());
  }
  out.append(u'"');
}

// Appends `text` as the file holds it: in quotes, inner quotes doubled, when
// it must be. With a one-character separator it is copied while looked at,
// and the rare text that needs quotes is written again.
void appendField(Utf16Builder& out, QStringView text, const QString& separator) {
  if (separator.size() != 1) {
    if (needsQuotes(text, separator))
      appendQuoted(out, text);
    else
      out.append(text);
    return;
  }
  const char16_t sep = separator.front().unicode();
  char16_t* const start = out.room(text.size());
  char16_t* to = start;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if ((c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r')) || c == sep) {
      out.advance(start);
      appendQuoted(out, text);
      return;
    }
    *to++ = c;
  }
  out.advance(to);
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
  constexpr QStringView lineEnd = u"\r\n";
  const bool framed = !options.beginString.isEmpty() || !options.endString.isEmpty();
  const auto cell = [&](Utf16Builder& line, int column, QStringView text) {
    if (column > 0) line.append(options.separator);
    if (framed) line.append(options.beginString);
    appendField(line, text, options.separator);
    if (framed) line.append(options.endString);
  };

  QString head;
  {
    Utf16Builder line(head);
    if (!options.title.isEmpty()) {
      cell(line, 0, options.title);
      line.append(lineEnd);
    }
    for (int c = 0; c < columns; ++c) cell(line, c, content.columns[c].caption);
    line.append(lineEnd);
    line.finish();
  }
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
      Utf16Builder line(text);
      GridCellText cellText(content);
      for (int r = from + begin; r < from + end; ++r) {
        for (int c = 0; c < columns; ++c) cell(line, c, cellText(r, c));
        line.append(lineEnd);
      }
      line.finish();
    });
    for (const QString& p : parts) out << p;
  }
  QString foot;
  {
    Utf16Builder line(foot);
    for (int c = 0; c < columns; ++c) cell(line, c, QStringView());  // footer: no summaries
    line.append(lineEnd);
    line.finish();
  }
  out << foot;
  out.commit();
}

}  // namespace tabulex
