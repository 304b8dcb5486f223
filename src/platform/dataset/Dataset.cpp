#include "Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "FormatSettings.h"

namespace tabulex {

int Dataset::fieldIndex(const QString& name) const {
  const int n = fieldCount();
  for (int i = 0; i < n; ++i) {
    if (field(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString Dataset::displayText(int row, int fieldIdx) const {
  return formatDisplay(value(row, fieldIdx), field(fieldIdx).type);
}

namespace {

QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString dateText(const QDate& d) {
  if (!d.isValid()) return QString();
  const QChar sep = FormatSettings::dateSeparator();
  return two(d.day()) + sep + two(d.month()) + sep + QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

QString timeText(const QTime& t) {
  if (!t.isValid()) return QString();
  return two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
}

}  // namespace

QString formatDisplay(const QVariant& value, FieldType type) {
  if (!value.isValid()) return QString();
  switch (type) {
    case FieldType::Text:
      return value.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
      return QString::number(value.toLongLong());
    case FieldType::Float:
      return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Date:
      return dateText(value.toDate());
    case FieldType::Time:
      return timeText(value.toTime());
    case FieldType::DateTime: {
      const QDateTime dt = value.toDateTime();
      if (!dt.isValid()) return QString();
      return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
    }
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  }
  return value.toString();
}

}  // namespace tabulex
