#include "ClipboardText.h"

#include <vector>

#include "RowRanges.h"

namespace tabulex {

namespace {

// A TAB, CR or LF inside a value would split the pasted row into wrong
// cells: such a cell goes in double quotes with its quotes doubled, as
// spreadsheets copy it. Every other cell stays as it is.
void appendCell(QString& out, const QString& text) {
  if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
    out += text;
    return;
  }
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  out += QLatin1Char('"');
  out += quoted;
  out += QLatin1Char('"');
}

void appendRow(QString& out, const GridContent& content, int row) {
  for (int c = 0; c < content.columnCount(); ++c) {
    if (c) out += QLatin1Char('\t');
    appendCell(out, content.text(row, c));
  }
}

}  // namespace

QString clipboardText(const GridContent& content) {
  QString out;
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    if (c) out += QLatin1Char('\t');
    appendCell(out, content.columns[c].caption);
  }
  // The rows are formatted in ranges on every processor, each into its own
  // buffer, then laid end to end in one.
  const RowRanges ranges(content.rowCount());
  if (ranges.parts() > 1) RowRanges::warmUp(content);
  std::vector<QString> parts(static_cast<std::size_t>(ranges.parts()));
  ranges.run([&](int part, int begin, int end) {
    QString& text = parts[static_cast<std::size_t>(part)];
    for (int r = begin; r < end; ++r) {
      text += QLatin1String("\r\n");
      appendRow(text, content, r);
    }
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
