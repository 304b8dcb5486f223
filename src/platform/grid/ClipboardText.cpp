#include "ClipboardText.h"

#include <vector>

#include "GridCellText.h"
#include "RowRanges.h"
#include "Utf16Builder.h"

namespace tabulex {

namespace {

// A TAB, CR or LF inside a value would split the pasted row into wrong
// cells: such a cell goes in double quotes with its quotes doubled, as
// spreadsheets copy it. Every other cell stays as it is.
void appendCell(Utf16Builder& out, QStringView text) {
  // Copied while looked at; the rare cell that needs quotes is written again.
  char16_t* const start = out.room(text.size());
  char16_t* to = start;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c <= u'\r' && (c == u'\t' || c == u'\r' || c == u'\n')) {
      out.advance(start);
      out.append(u'"');
      for (const QChar q : text) {
        if (q == u'"') out.append(u'"');
        out.append(q.unicode());
      }
      out.append(u'"');
      return;
    }
    *to++ = c;
  }
  out.advance(to);
}

void appendRows(QString& text, const GridContent& content, int begin, int end) {
  Utf16Builder out(text);
  GridCellText cell(content);
  const int columns = content.columnCount();
  for (int r = begin; r < end; ++r) {
    out.append(u'\r');
    out.append(u'\n');
    for (int c = 0; c < columns; ++c) {
      if (c) out.append(u'\t');
      appendCell(out, cell(r, c));
    }
  }
  out.finish();
}

}  // namespace

QString clipboardText(const GridContent& content) {
  QString out;
  {
    Utf16Builder captions(out);
    for (std::size_t c = 0; c < content.columns.size(); ++c) {
      if (c) captions.append(u'\t');
      appendCell(captions, content.columns[c].caption);
    }
    captions.finish();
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
  out.squeeze();  // the room made while writing goes back
  return out;
}

}  // namespace tabulex
