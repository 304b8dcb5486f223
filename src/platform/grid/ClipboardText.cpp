#include "ClipboardText.h"

#include <vector>

#include "GridCellText.h"
#include "RowRanges.h"

namespace tabulex {

namespace {

// A TAB, CR or LF inside a value would split the pasted row into wrong
// cells: such a cell goes in double quotes with its quotes doubled, as
// spreadsheets copy it. Every other cell stays as it is.
void appendCell(QString& out, QStringView text) {
  bool plain = true;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c <= u'\r' && (c == u'\t' || c == u'\r' || c == u'\n')) {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += text;
    return;
  }
  out += QLatin1Char('"');
  for (const QChar ch : text) {
    if (ch == u'"') out += QLatin1Char('"');
    out += ch;
  }
  out += QLatin1Char('"');
}

void appendRows(QString& out, const GridContent& content, int begin, int end) {
  GridCellText text(content);
  const int columns = content.columnCount();
  for (int r = begin; r < end; ++r) {
    out += QLatin1String("\r\n");
    for (int c = 0; c < columns; ++c) {
      if (c) out += QLatin1Char('\t');
      appendCell(out, text(r, c));
    }
  }
}

}  // namespace

QString clipboardText(const GridContent& content) {
  QString out;
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    if (c) out += QLatin1Char('\t');
    appendCell(out, content.columns[c].caption);
  }
  // The rows are formatted in ranges on every processor: the first range
  // straight into the result, the others each into its own buffer, then laid
  // after it.
  const RowRanges ranges(content.rowCount());
  if (ranges.parts() > 1) RowRanges::warmUp(content);
  std::vector<QString> parts(static_cast<std::size_t>(ranges.parts()));
  ranges.run([&](int part, int begin, int end) {
    appendRows(part == 0 ? out : parts[static_cast<std::size_t>(part)], content, begin, end);
  });
  qsizetype total = out.size();
  for (const QString& p : parts) total += p.size();
  out.reserve(total);
  for (QString& p : parts) {
    out += p;
    p = QString();
  }
  return out;
}

}  // namespace tabulex
