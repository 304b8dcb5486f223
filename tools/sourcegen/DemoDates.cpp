/*
 * Converts between calendar dates and day counts, with 1970-01-01 as day 0. Date addition and
 * ordering are both built on these counts.
 */
#include "DemoDates.h"

namespace tabulex::sourcegen {

// Days since 1970-01-01 (H. Hinnant's civil calendar algorithms).
long daysFromDate(const PxDate& date) {
  // Counting the year from March puts the leap day last, so a day's offset in the year is (153 *
  // mp + 2) / 5 + day - 1 in every year. January and February count toward the previous year.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (date.month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + date.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromDate: dateFromDays(0) gives 1970-01-01, and dateFromDays(31) gives
// 1970-02-01.
PxDate dateFromDays(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return PxDate{year, month, day};
}

PxDate addDays(const PxDate& date, long days) { return dateFromDays(daysFromDate(date) + days); }

bool isBefore(const PxDate& a, const PxDate& b) { return daysFromDate(a) < daysFromDate(b); }

}  // namespace tabulex::sourcegen
