// The cell texts tabulex-sql prints are built without printf; they must be
// the very texts printf's "%.15g", "%04d-%02u-%02u" and "%02lld:..." give,
// every corner included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sql/CellText.h"

namespace tabulex::engine {
namespace {

ResultColumn computedColumn(DataType type, const std::shared_ptr<Column>& column) {
  ResultColumn result;
  result.type = type;
  result.computed = column;
  return result;
}

TEST(CellTextTest, FloatsAsPrintfGeneralWithFifteenDigits) {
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

TEST(CellTextTest, DatesTimesAndTimestampsAsPrintfDigits) {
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

  const std::vector<std::int64_t> times{0, 1, 999, 1000, 59999, 3600000, 86399999, 45296007, 100 * 3600000LL, -1500};
  auto timeValues = std::make_shared<Column>(DataType::Time);
  for (auto t : times) timeValues->appendInt(t);
  const ResultColumn timeColumn = computedColumn(DataType::Time, timeValues);
  for (std::size_t i = 0; i < times.size(); ++i) {
    const long long ms = times[i], s = ms / 1000;
    char expected[64];
    if (ms % 1000)
      std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld.%03lld", s / 3600, s / 60 % 60, s % 60, ms % 1000);
    else
      std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    EXPECT_EQ(sql::cellText(timeColumn, i), expected) << ms;
  }

  auto stamps = std::make_shared<Column>(DataType::Timestamp);
  stamps->appendInt(daysFromCivil(2015, 12, 31) * 86400000 + 86399999);
  stamps->appendInt(-1);  // a millisecond before 1970
  stamps->appendNull();
  const ResultColumn stampColumn = computedColumn(DataType::Timestamp, stamps);
  EXPECT_EQ(sql::cellText(stampColumn, 0), "2015-12-31 23:59:59.999");
  EXPECT_EQ(sql::cellText(stampColumn, 1), "1969-12-31 23:59:59.999");
  EXPECT_EQ(sql::cellText(stampColumn, 2), "");
}

TEST(CellTextTest, AppendingAddsToWhatIsThere) {
  auto ints = std::make_shared<Column>(DataType::Integer);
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
