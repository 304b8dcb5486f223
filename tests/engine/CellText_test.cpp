// The cell texts tabulex-sql prints are built without printf; they must be
// the very texts printf's "%.15g", "%04d-%02u-%02u" and "%02lld:..." give,
// every corner included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sql/CellText.h"

namespace tabulex::engine {
namespace {

// The values sit directly in `computed`, with no source table or row map, so cellText reads row i
// of this column.
ResultColumn computedColumn(DataType type, const std::shared_ptr<Column>& column) {
  ResultColumn result;
  result.type = type;
  result.computed = column;
  return result;
}

TEST(CellTextTest, FloatsAsPrintfGeneralWithFifteenDigits) {
  // Among these values, 999999999999999 prints in fixed notation and 1e15 as "1e+15", because
  // %.15g switches to exponent form once the exponent reaches 15. Negative zero, the smallest
  // subnormal, the infinities and the largest double are covered as well.
  const std::vector<double> values{0.0, -0.0, 1.0, -1.0, 120.0, 0.5, 0.1, 1.0 / 3, -2.0 / 3, 1e-5, 1.5e-7,
                                   999999999999999.0, 1e15, -1e15, 1e16, 123456789012345.6, 12345678901234.5,
                                   4.35, 65.7534246575342, 1e300, -1e-300, 5e-324,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(), 9007199254740993.0, -0.000123};
  auto column = std::make_shared<Column>(DataType::Float);
  for (double v : values) column->appendFloat(v);
  const ResultColumn result = computedColumn(DataType::Float, column);
  for (std::size_t i = 0; i < values.size(); ++i) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", values[i]);
    EXPECT_EQ(sql::cellText(result, i), expected) << "value " << i;
  }
}

// The fixed-notation range (1e-4 up to 1e15) is written from the value's
// exact scaled digits; printf is the reference for every kind of value there
// and at its borders: ages (days / 365), random digits at every scale, the
// neighbours of powers of ten, values that round up to the next power, and
// exact ties at the fifteenth digit (printf rounds them to even).
TEST(CellTextTest, FloatsInFixedNotationMatchPrintfDigitForDigit) {
  std::vector<double> values;
  // Steps of 3 from -40000 to 40000 give about 26,667 day counts as ages, roughly ±110 years.
  for (int k = -40000; k <= 40000; k += 3) values.push_back(k / 365.0);
  std::mt19937_64 random(15);
  for (int i = 0; i < 60000; ++i) {
    // Shifting right by 11 keeps 53 random bits, and dividing by 2^53 maps them exactly onto [0,
    // 1).
    const double mantissa = static_cast<double>(random() >> 11) / 9007199254740992.0;  // [0, 1)
    // The scale runs from 10^-6 to 10^17, across both sides of the fixed-notation range.
    values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 24) - 6));
  }
  for (int e = -6; e <= 16; ++e) {
    // Each base is paired with its four nearest doubles above and below. One base rounds up to the
    // next power at fifteen digits, and another sits just under it.
    for (const double base : {std::pow(10.0, e), 9.9999999999999995 * std::pow(10.0, e), 9.99999999999999 * std::pow(10.0, e)}) {
      double up = base, down = base;
      for (int step = 0; step < 4; ++step) {
        values.push_back(up);
        values.push_back(down);
        up = std::nextafter(up, 1e300);
        down = std::nextafter(down, 0.0);
      }
    }
  }
  for (int i = 0; i < 20000; ++i) {
    // n is a fifteen-digit integer, so n + 0.5 is an exact tie on the sixteenth significant digit.
    // Its two neighbours check that values that are not ties round away from the half.
    const auto n = static_cast<double>(random() % 900000000000000ull + 100000000000000ull);  // 15 digits
    const double tie = n + 0.5;
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1e300));
    // Fourteen integer digits plus .25 or .75 also give sixteen significant digits ending on a 5.
    // The next line does the same with thirteen digits and odd eighths.
    values.push_back(std::floor(n / 10) + 0.25 * static_cast<double>(1 + 2 * (i % 2)));  // ties one digit later
    values.push_back(std::floor(n / 100) + 0.125 * static_cast<double>(1 + 2 * (i % 4)));
  }
  values.push_back(562949953421312.5);
  auto column = std::make_shared<Column>(DataType::Float);
  for (double v : values) {
    column->appendFloat(v);
    // Each value is stored negated as well, so the sign is checked across the same range.
    column->appendFloat(-v);
  }
  const ResultColumn result = computedColumn(DataType::Float, column);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < column->size(); ++i) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", column->floatAt(i));
    const std::string text = sql::cellText(result, i);
    // Only the first ten mismatches are reported, but all of them are counted.
    if (text != expected && ++wrong <= 10) ADD_FAILURE() << "%.15g gives " << expected << ", we wrote " << text;
  }
  EXPECT_EQ(wrong, 0u) << "of " << column->size();
}

TEST(CellTextTest, DatesTimesAndTimestampsAsPrintfDigits) {
  // The years cover one, three, four and five digits, a negative year and year 0's leap day; %04d
  // writes -5 as "-005".
  const std::vector<std::int64_t> days{daysFromCivil(1, 1, 1),    daysFromCivil(999, 12, 31), daysFromCivil(1970, 1, 1),
                                       daysFromCivil(2015, 9, 1), daysFromCivil(9999, 12, 31), daysFromCivil(10000, 1, 1),
                                       daysFromCivil(-5, 3, 4),   daysFromCivil(0, 2, 29)};
  auto dates = std::make_shared<Column>(DataType::Date);
  for (auto d : days) dates->appendInt(d);
  const ResultColumn dateColumn = computedColumn(DataType::Date, dates);
  for (std::size_t i = 0; i < days.size(); ++i) {
    int y;
    unsigned m, d;
    civilFromDays(days[i], y, m, d);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%04d-%02u-%02u", y, m, d);
    EXPECT_EQ(sql::cellText(dateColumn, i), expected);
  }

  // 100 hours shows that hours do not wrap at 24. In -1500, division truncates, so s is -1 and the
  // remainder -500; printf prints those as "-1" and "-500", and cellText must match that.
  const std::vector<std::int64_t> times{0, 1, 999, 1000, 59999, 3600000, 86399999, 45296007, 100 * 3600000LL, -1500};
  auto timeValues = std::make_shared<Column>(DataType::Time);
  for (auto t : times) timeValues->appendInt(t);
  const ResultColumn timeColumn = computedColumn(DataType::Time, timeValues);
  for (std::size_t i = 0; i < times.size(); ++i) {
    const long long ms = times[i], s = ms / 1000;
    char expected[64];
    // Milliseconds appear only when non-zero: 45296007 gives "12:34:56.007", while 3600000 gives
    // "01:00:00".
    if (ms % 1000)
      std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld.%03lld", s / 3600, s / 60 % 60, s % 60, ms % 1000);
    else
      std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    EXPECT_EQ(sql::cellText(timeColumn, i), expected) << ms;
  }

  auto stamps = std::make_shared<Column>(DataType::Timestamp);
  stamps->appendInt(daysFromCivil(2015, 12, 31) * 86400000 + 86399999);
  // One millisecond before the epoch must land on the previous day, so the split into day and time
  // rounds down rather than truncating.
  stamps->appendInt(-1);  // a millisecond before 1970
  stamps->appendNull();
  const ResultColumn stampColumn = computedColumn(DataType::Timestamp, stamps);
  EXPECT_EQ(sql::cellText(stampColumn, 0), "2015-12-31 23:59:59.999");
  EXPECT_EQ(sql::cellText(stampColumn, 1), "1969-12-31 23:59:59.999");
  EXPECT_EQ(sql::cellText(stampColumn, 2), "");
}

TEST(CellTextTest, AppendingAddsToWhatIsThere) {
  auto ints = std::make_shared<Column>(DataType::Integer);
  // The minimum int64 has no positive counterpart, yet it must be printed with every digit; the
  // null after it appends nothing.
  ints->appendInt(std::numeric_limits<std::int64_t>::min());
  ints->appendNull();
  const ResultColumn column = computedColumn(DataType::Integer, ints);
  std::string out = "x\t";
  sql::appendCellText(out, column, 0);
  sql::appendCellText(out, column, 1);
  EXPECT_EQ(out, "x\t-9223372036854775808");
}

}  // namespace
}  // namespace tabulex::engine
