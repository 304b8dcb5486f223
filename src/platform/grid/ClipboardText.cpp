#include "ClipboardText.h"

#include <QStringList>

namespace tabulex {

QString clipboardText(const GridContent& content) {
  const QString tab = QStringLiteral("\t");
  QStringList lines;
  lines.reserve(content.rowCount() + 1);
  QStringList cells;
  for (const auto& column : content.columns) cells << column.caption;
  lines << cells.join(tab);
  for (int r = 0; r < content.rowCount(); ++r) {
    cells.clear();
    for (int c = 0; c < content.columnCount(); ++c) cells << content.text(r, c);
    lines << cells.join(tab);
  }
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tabulex
