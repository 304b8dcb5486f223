#include "MarkupTable.h"

#include <algorithm>
#include <vector>

#include "Markup.h"
#include "Utf16TextFile.h"

namespace tabulex {

void MarkupTable::write(Utf16TextFile& out, const GridContent& content, const QString& title) const {
  const int columns = content.columnCount();
  if (!title.isEmpty()) out << rowStart << titleCellStart.arg(std::max(columns, 1)) << cellText(title) << cellEnd << rowEnd;
  out << rowStart;
  for (int c = 0; c < columns; ++c) {
    out << headerCellStart.arg(content.columns[c].width) << cellText(content.columns[c].caption) << cellEnd;
  }
  out << rowEnd;

  std::vector<QString> cellStarts;
  for (const auto& column : content.columns) {
    cellStarts.push_back(dataCellStart.arg(static_cast<int>(dataCellStyle(column.type))));
  }
  for (int r = 0; r < content.rowCount(); ++r) {
    out << rowStart;
    for (int c = 0; c < columns; ++c) out << cellStarts[c] << cellText(content.text(r, c)) << cellEnd;
    out << rowEnd;
  }

  out << rowStart;
  for (int c = 0; c < columns; ++c) out << footerCell;
  out << rowEnd;
}

}  // namespace tabulex
