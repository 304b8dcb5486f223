#include "SaveFilter.h"

namespace tabulex {

QStringList qtNameFilters(const QString& typeList) {
  const QStringList parts = typeList.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt separates several patterns by blanks; the list uses ';'.
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

}  // namespace tabulex
