#include "CellDisplayText.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <cmath>

#include "FormatSettings.h"

namespace tabulex {

namespace {

constexpr qint64 kJulianDayOf1970 = 2440588;
constexpr qint64 kMsecsPerDay = 86400000;

char16_t* twoDigits(char16_t* at, int value) {
  at[0] = static_cast<char16_t>(u'0' + value / 10);
  at[1] = static_cast<char16_t>(u'0' + value % 10);
  return at + 2;
}

}  // namespace

CellDisplayText::CellDisplayText() : separator_(FormatSettings::dateSeparator().unicode()) {}

void CellDisplayText::civilFromDays(qint64 days, int& year, int& month, int& day) {
  // Eras of 400 years, each 146097 days, counted from 0000-03-01.
  days += 719468;
  const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
  const qint64 dayOfEra = days - era * 146097;
  const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const qint64 monthIndex = (5 * dayOfYear + 2) / 153;  // from March
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

QStringView CellDisplayText::latin1(const char* begin, const char* end) {
  char16_t* out = buffer_;
  for (const char* p = begin; p != end; ++p) *out++ = static_cast<unsigned char>(*p);
  return QStringView(buffer_, out - buffer_);
}

QStringView CellDisplayText::date(qint64 days) {
  int year = 0, month = 0, day = 0;
  civilFromDays(days, year, month, day);
  if (year < 1 || year > 9999) {
    // QDate counts no year 0; formatDisplay says what such a date shows.
    slow_ = formatDisplay(QDate::fromJulianDay(days + kJulianDayOf1970), FieldType::Date);
    return slow_;
  }
  char16_t* out = twoDigits(buffer_, day);
  *out++ = separator_;
  out = twoDigits(out, month);
  *out++ = separator_;
  out = twoDigits(out, year / 100);
  out = twoDigits(out, year % 100);
  return QStringView(buffer_, out - buffer_);
}

QStringView CellDisplayText::time(qint64 msecs) {
  if (msecs < 0 || msecs >= kMsecsPerDay) return {};  // no valid time: formatDisplay's empty text
  const int seconds = static_cast<int>(msecs / 1000);
  char16_t* out = twoDigits(buffer_, seconds / 3600);
  *out++ = u':';
  out = twoDigits(out, seconds / 60 % 60);
  *out++ = u':';
  out = twoDigits(out, seconds % 60);
  return QStringView(buffer_, out - buffer_);
}

QStringView CellDisplayText::floating(double value) {
  // formatDisplay writes 15 significant digits as %g does, except that it
  // rounds a value lying exactly halfway up where printf rounds to even, and
  // that it shows no sign on zero. Seventeen digits ending "50" may be such a
  // tie: those values, and the ones that are not finite, take Qt's own path.
  if (value == 0) return u"0";
  char digits[40];
  if (!std::isfinite(value)) {
    slow_ = QString::number(value, 'g', 15);
    return slow_;
  }
  const char* sig = digits + (value < 0 ? 1 : 0);
  std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16);
  // sig: d.dddddddddddddddde±x, so the 16th and 17th digits are sig[16], sig[17].
  if (sig[16] == '5' && sig[17] == '0') {
    slow_ = QString::number(value, 'g', 15);
    return slow_;
  }
  const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15).ptr;
  return latin1(digits, end);
}

QStringView CellDisplayText::operator()(const CellValue& cell) {
  switch (cell.kind) {
    case CellValue::Null:
      return {};
    case CellValue::Text:
      return cell.text;
    case CellValue::Integer: {
      char digits[24];
      return latin1(digits, std::to_chars(digits, digits + sizeof digits, cell.integer).ptr);
    }
    case CellValue::Float:
      return floating(cell.number);
    case CellValue::Date:
      return date(cell.integer);
    case CellValue::Time:
      return time(cell.integer);
    case CellValue::Boolean:
      return cell.integer ? QStringView(u"True") : QStringView(u"False");
  }
  return {};
}

}  // namespace tabulex
