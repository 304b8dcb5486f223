#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "CellDisplayText.h"
#include "FormatSettings.h"

using namespace tabulex;

namespace {

constexpr qint64 kJulianDayOf1970 = 2440588;

CellValue cell(CellValue::Kind kind, qint64 integer = 0, double number = 0) {
  CellValue v;
  v.kind = kind;
  v.integer = integer;
  v.number = number;
  return v;
}

QString shown(const CellValue& v) {
  CellDisplayText text;
  return text(v).toString();
}

// What formatDisplay writes for the same value: the rule the fast texts must keep.
QString reference(const CellValue& v) {
  switch (v.kind) {
    case CellValue::Null: return formatDisplay(QVariant(), FieldType::Text);
    case CellValue::Text: return formatDisplay(v.text.toString(), FieldType::Text);
    case CellValue::Integer: return formatDisplay(QVariant::fromValue<qint64>(v.integer), FieldType::Integer);
    case CellValue::Float: return formatDisplay(v.number, FieldType::Float);
    case CellValue::Date: return formatDisplay(QDate::fromJulianDay(v.integer + kJulianDayOf1970), FieldType::Date);
    case CellValue::Time: return formatDisplay(QTime::fromMSecsSinceStartOfDay(static_cast<int>(v.integer)), FieldType::Time);
    case CellValue::Boolean: return formatDisplay(v.integer != 0, FieldType::Boolean);
  }
  return {};
}

double days(const QDate& d) { return static_cast<double>(d.toJulianDay() - kJulianDayOf1970); }

}  // namespace

// Every kind of value, at the edges where a hand-written formatter goes wrong,
// reads as formatDisplay writes it, under each date separator.
TEST(CellDisplayText, SameTextsAsFormatDisplay) {
  const QString name = QStringLiteral("Peña\tNúñez");
  CellValue text = cell(CellValue::Text);
  text.text = name;
  const CellValue cases[] = {
      cell(CellValue::Null),
      text,
      cell(CellValue::Integer, 0),
      cell(CellValue::Integer, -42),
      cell(CellValue::Integer, std::numeric_limits<qint64>::min()),
      cell(CellValue::Integer, std::numeric_limits<qint64>::max()),
      cell(CellValue::Float, 0, 0.0),
      cell(CellValue::Float, 0, -0.0),
      cell(CellValue::Float, 0, 0.1 + 0.2),
      cell(CellValue::Float, 0, 1.0 / 3.0),
      cell(CellValue::Float, 0, 6.01),
      cell(CellValue::Float, 0, -8.75),
      cell(CellValue::Float, 0, 1e15),
      cell(CellValue::Float, 0, 1e16),
      cell(CellValue::Float, 0, 123456789012345678.0),
      cell(CellValue::Float, 0, 0.0001),
      cell(CellValue::Float, 0, 0.00001),
      cell(CellValue::Float, 0, 5e-324),
      cell(CellValue::Float, 0, 1.7976931348623157e308),
      // Exactly halfway at the 15th digit: Qt rounds these up, printf to even.
      cell(CellValue::Float, 0, 33110032036284.25),
      cell(CellValue::Float, 0, -11732521780045050.0),
      cell(CellValue::Float, 0, 0.5000000000000025),
      cell(CellValue::Float, 0, std::numeric_limits<double>::infinity()),
      cell(CellValue::Float, 0, -std::numeric_limits<double>::infinity()),
      cell(CellValue::Float, 0, std::numeric_limits<double>::quiet_NaN()),
      cell(CellValue::Date, 0),
      cell(CellValue::Date, -1),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(1, 1, 1)))),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(9999, 12, 31)))),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(1900, 2, 28)))),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(2000, 2, 29)))),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(2015, 9, 1)))),
      cell(CellValue::Date, static_cast<qint64>(days(QDate(10000, 1, 1)))),  // beyond four digits
      cell(CellValue::Date, static_cast<qint64>(days(QDate(-1, 12, 31)))),   // before year 1
      cell(CellValue::Time, 0),
      cell(CellValue::Time, 8 * 3600000 + 30 * 60000 + 15999),
      cell(CellValue::Time, 86399999),
      cell(CellValue::Time, 86400000),  // not a time of day
      cell(CellValue::Time, -1),
      cell(CellValue::Boolean, 1),
      cell(CellValue::Boolean, 0),
  };
  for (const QChar separator : {QChar(u'/'), QChar(u'-'), QChar(u'.')}) {
    FormatSettings::setDateSeparator(separator);
    for (const CellValue& v : cases) {
      EXPECT_EQ(shown(v), reference(v)) << "kind " << int(v.kind) << ", integer " << v.integer << ", number " << v.number;
    }
  }
  FormatSettings::setDateSeparator(u'/');
}

// Doubles of every magnitude, and the amounts of everyday data (two decimals,
// whole numbers, large integers), read as formatDisplay writes them.
TEST(CellDisplayText, FloatsAsFormatDisplayWritesThem) {
  std::mt19937_64 random(20150901);
  std::uniform_real_distribution<double> amount(-1e6, 1e6);
  CellDisplayText text;
  const auto check = [&](double d) {
    const CellValue v = cell(CellValue::Float, 0, d);
    const QStringView got = text(v);
    if (got != reference(v)) ADD_FAILURE() << "got " << got.toString().toStdString() << " for " << reference(v).toStdString();
  };
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    check(d);
    const double a = amount(random);
    check(a);
    check(std::round(a * 100) / 100);
    check(a * 1e12);
    const auto whole = static_cast<std::int64_t>(random() >> (random() % 60));
    check(static_cast<double>(whole));
    check(static_cast<double>(whole) / 100);
  }
}

TEST(CellDisplayText, CivilDatesFromDayCounts) {
  for (qint64 d = days(QDate(1, 1, 1)); d <= days(QDate(9999, 12, 31)); d += 97) {
    int y = 0, m = 0, day = 0;
    CellDisplayText::civilFromDays(d, y, m, day);
    const QDate want = QDate::fromJulianDay(d + kJulianDayOf1970);
    ASSERT_EQ(QDate(y, m, day), want) << d;
  }
}
