#include "Convert.h"

namespace tabulex {

bool tryStrToInt(const QString& text, int& value) {
  int i = 0;
  const int n = text.size();
  while (i < n && text[i] == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  if (i >= n) return false;
  qint64 v = 0;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

int strToInt(const QString& text) {
  int value = 0;
  if (!tryStrToInt(text, value))
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

double strToFloat(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));  // either decimal mark
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return v;
}

}  // namespace tabulex
