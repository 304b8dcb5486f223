/*
 * Strict whole-number parsing and tolerant float parsing for summary texts; each reports failure
 * with a SummaryError that quotes the original text.
 */
#include "WholeNumber.h"

#include <cstdint>

#include "SummaryError.h"

namespace tabulex {

bool tryWholeNumber(const QString& text, int* value) {
  const qsizetype n = text.size();
  const QChar* s = text.constData();
  qsizetype i = 0;
  while (i < n && s[i] == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    negative = s[i] == QLatin1Char('-');
    ++i;
  }
  if (i >= n) return false;
  qint64 v = 0;
  for (; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // Checked after each digit against INT32_MAX + 1, so v cannot overflow and "-2147483648" still
    // fits. "2147483648" passes here but is refused after the sign is applied.
    if (v > qint64(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

int wholeNumber(const QString& text) {
  int v = 0;
  if (!tryWholeNumber(text, &v)) throw SummaryError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return v;
}

double floatNumber(const QString& text) {
  QString t = text.trimmed();
  // The comma becomes a point before parsing, so "1,5" reads 1.5; the error message keeps the
  // untrimmed text.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) throw SummaryError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return v;
}

}  // namespace tabulex
