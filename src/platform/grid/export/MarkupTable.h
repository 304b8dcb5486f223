#pragma once
#include <QString>

#include "GridContent.h"

namespace tabulex {

class Utf16TextFile;

// The table part of the HTML and XML documents: the header row, one row per
// grid row and the footer row, in the tags of each format.
struct MarkupTable {
  QString rowStart;
  QString rowEnd;
  QString headerCellStart;  // %1: the column's width in pixels
  QString dataCellStart;    // %1: the cell style (CellStyle)
  QString cellEnd;
  QString footerCell;       // a whole empty footer cell
  QString (*cellText)(const QString& text);

  void write(Utf16TextFile& out, const GridContent& content) const;
};

}  // namespace tabulex
