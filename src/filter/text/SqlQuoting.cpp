#include "SqlQuoting.h"

namespace tabulex::filter {

QString doubleQuotedContent(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return out;
}

QString doubleQuoted(const QString& value) {
  return QLatin1Char('"') + doubleQuotedContent(value) + QLatin1Char('"');
}

}  // namespace tabulex::filter
