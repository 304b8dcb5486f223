#pragma once
#include <QString>

#include "GridContent.h"

namespace tabulex {

class Utf16TextFile;

// The table part of the HTML and XML documents: an optional title row, the
// header row, one row per grid row and the footer row, in the tags of each
// format.
struct MarkupTable {
  QString rowStart;
  QString rowEnd;
  QString headerCellStart;  // %1: the column's width in pixels
  QString dataCellStart;    // %1: the cell style (CellStyle)
  QString cellEnd;
  QString footerCell;       // a whole empty footer cell
  QString (*cellText)(const QString& text);
  QString titleCellStart;   // %1: the number of columns; ends with cellEnd

  // `title`, when not empty, is a row of its own above the header row.
  void write(Utf16TextFile& out, const GridContent& content, const QString& title = QString()) const;
};

}  // namespace tabulex
