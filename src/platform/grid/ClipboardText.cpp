#include "ClipboardText.h"

#include <QStringList>

namespace tabulex {

namespace {

// A TAB, CR or LF inside a value would split the pasted row into wrong
// cells: such a cell goes in double quotes with its quotes doubled, as
// spreadsheets copy it. Every other cell stays as it is.
QString cell(const QString& text) {
  if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString clipboardText(const GridContent& content) {
  const QString tab = QStringLiteral("\t");
  QStringList lines;
  lines.reserve(content.rowCount() + 1);
  QStringList cells;
  for (const auto& column : content.columns) cells << cell(column.caption);
  lines << cells.join(tab);
  for (int r = 0; r < content.rowCount(); ++r) {
    cells.clear();
    for (int c = 0; c < content.columnCount(); ++c) cells << cell(content.text(r, c));
    lines << cells.join(tab);
  }
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tabulex
