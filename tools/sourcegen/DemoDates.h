#pragma once
#include "SourceRows.h"

namespace tabulex::sourcegen {

// Day arithmetic on the proleptic Gregorian calendar, for generating dates.
long daysFromDate(const PxDate& date);
PxDate dateFromDays(long days);
PxDate addDays(const PxDate& date, long days);
bool isBefore(const PxDate& a, const PxDate& b);

}  // namespace tabulex::sourcegen
