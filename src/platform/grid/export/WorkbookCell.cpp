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

WorkbookCellView workbookCell(const CellValue& cell, CellDisplayText& format, bool nativeFormat) {
  // Days from the workbook's day 0 to 1970-01-01, and the first safe date.
  static const qint64 kEpochTo1970 = kEpoch.daysTo(QDate(1970, 1, 1));
  static const qint64 kFirstSafeDay = QDate(1970, 1, 1).daysTo(kFirstSafeDate);
  WorkbookCellView out;
  if (nativeFormat) {
    switch (cell.kind) {
      case CellValue::Null:
        return out;
      case CellValue::Integer:
        out.kind = WorkbookCell::Number;
        out.number = static_cast<double>(cell.integer);
        return out;
      case CellValue::Float:
        if (!std::isfinite(cell.number)) break;  // no workbook number holds it: the text shown
        out.kind = WorkbookCell::Number;
        out.number = cell.number;
        return out;
      case CellValue::Date:
        if (cell.integer < kFirstSafeDay) break;
        out.kind = WorkbookCell::Date;
        out.number = static_cast<double>(cell.integer + kEpochTo1970);
        return out;
      case CellValue::Time:
        if (cell.integer < 0 || cell.integer >= 86400000) return out;  // not a time: nothing shown
        out.kind = WorkbookCell::Time;
        out.number = cell.integer / 86400000.0;
        return out;
      case CellValue::Text:
      case CellValue::Boolean:
        break;
    }
  }
  out.text = format(cell);
  if (out.text.size() > kMaxCellText) out.text = out.text.first(kMaxCellText);
  out.kind = out.text.isEmpty() ? WorkbookCell::Empty : WorkbookCell::Text;
  return out;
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
