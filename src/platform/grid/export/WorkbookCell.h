#pragma once
#include <QString>
#include <vector>

#include "CellDisplayText.h"
#include "GridContent.h"

namespace tabulex {

// A data cell as a workbook stores it. With native format, numbers stay
// numbers and dates, times and timestamps become serial day numbers (1900
// date system) shown with a date format; everything else, and every cell
// without native format, is the text the grid shows.
struct WorkbookCell {
  enum Kind { Empty, Text, Number, Date, Time, DateTime };
  Kind kind = Empty;
  double number = 0;
  QString text;
};

WorkbookCell workbookCell(const GridContent& content, int row, int column, bool nativeFormat);

// The same for a cell the data set gives typed (Dataset::cellValue), without
// a QString: `text` is a view into `cell` or `format`, valid until either is
// used again.
struct WorkbookCellView {
  WorkbookCell::Kind kind = WorkbookCell::Empty;
  double number = 0;
  QStringView text;
};
WorkbookCellView workbookCell(const CellValue& cell, CellDisplayText& format, bool nativeFormat);

// Number formats of the date kinds, in the workbook's own notation.
inline constexpr const char* kDateFormat = "dd/mm/yyyy";
inline constexpr const char* kTimeFormat = "hh:mm:ss";
inline constexpr const char* kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";

// Longest text a workbook cell holds; longer texts are cut.
inline constexpr int kMaxCellText = 32767;

// A grid longer than a worksheet allows goes on in further worksheets, each
// beginning with the header row. Lines are the grid's rows 0..rowCount-1 and
// the footer as line rowCount; a sheet holds lines [firstLine, endLine).
struct SheetSpan {
  qint64 firstLine = 0;
  qint64 endLine = 0;
};
std::vector<SheetSpan> planSheets(qint64 rowCount, qint64 maxRowsPerSheet);

// "Hoja1", "Hoja2", ...
QString sheetName(int index);

}  // namespace tabulex
