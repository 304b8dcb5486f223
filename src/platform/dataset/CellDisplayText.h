#pragma once
#include <QString>
#include <QStringView>

#include "Dataset.h"

namespace tabulex {

// The display text of a CellValue, the same as formatDisplay gives for the
// value, without a QString per cell: numbers, dates and times are written
// into a buffer of its own. One per thread.
class CellDisplayText {
 public:
  CellDisplayText();  // takes the date separator in force

  // Valid until the next call.
  QStringView operator()(const CellValue& cell);

  // Year, month and day of a count of days since 1970-01-01 (proleptic
  // Gregorian calendar, year 0 before year 1).
  static void civilFromDays(qint64 days, int& year, int& month, int& day);

 private:
  QStringView latin1(const char* begin, const char* end);
  QStringView date(qint64 days);
  QStringView time(qint64 msecs);
  QStringView floating(double value);

  char16_t buffer_[48];
  QString slow_;  // the rare value formatDisplay writes itself
  char16_t separator_;
};

}  // namespace tabulex
