#include "WorkbookCell.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace tabulex {

namespace {

const QDate kEpoch(1899, 12, 30);
// Before March 1900 the workbook's day numbers disagree with the calendar
// (the 1900 leap-year quirk); such dates are kept as text.
const QDate kFirstSafeDate(1900, 3, 1);

double dayFraction(const QTime& time) { return time.msecsSinceStartOfDay() / 86400000.0; }

WorkbookCell textCell(const GridContent& content, int row, int column) {
  WorkbookCell cell;
  cell.text = content.text(row, column);
  if (cell.text.size() > kMaxCellText) cell.text.truncate(kMaxCellText);
  cell.kind = cell.text.isEmpty() ? WorkbookCell::Empty : WorkbookCell::Text;
  return cell;
}

}  // namespace

WorkbookCell workbookCell(const GridContent& content, int row, int column, bool nativeFormat) {
  if (!nativeFormat) return textCell(content, row, column);
  if (content.isNull(row, column)) return {};
  WorkbookCell cell;
  switch (content.columns[column].type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Float:
      cell.number = content.value(row, column).toDouble();
      if (!std::isfinite(cell.number)) break;  // no workbook number holds it: the text shown
      cell.kind = WorkbookCell::Number;
      return cell;
    case FieldType::Date: {
      const QDate date = content.value(row, column).toDate();
      if (!date.isValid() || date < kFirstSafeDate) break;
      cell.kind = WorkbookCell::Date;
      cell.number = static_cast<double>(kEpoch.daysTo(date));
      return cell;
    }
    case FieldType::Time: {
      const QTime time = content.value(row, column).toTime();
      if (!time.isValid()) break;
      cell.kind = WorkbookCell::Time;
      cell.number = dayFraction(time);
      return cell;
    }
    case FieldType::DateTime: {
      const QDateTime stamp = content.value(row, column).toDateTime();
      if (!stamp.isValid() || stamp.date() < kFirstSafeDate) break;
      cell.kind = WorkbookCell::DateTime;
      cell.number = static_cast<double>(kEpoch.daysTo(stamp.date())) + dayFraction(stamp.time());
      return cell;
    }
    case FieldType::Text:
    case FieldType::Boolean:  // a check box gives its display text
      break;
  }
  return textCell(content, row, column);
}

std::vector<SheetSpan> planSheets(qint64 rowCount, qint64 maxRowsPerSheet) {
  const qint64 perSheet = maxRowsPerSheet - 1;  // the header row takes one
  const qint64 lines = rowCount + 1;            // the footer is the last line
  std::vector<SheetSpan> sheets;
  for (qint64 first = 0; first < lines; first += perSheet) sheets.push_back({first, std::min(first + perSheet, lines)});
  return sheets;
}

QString sheetName(int index) { return QStringLiteral("Hoja%1").arg(index + 1); }

}  // namespace tabulex
