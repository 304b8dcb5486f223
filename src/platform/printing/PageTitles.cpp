#include "PageTitles.h"

#include "FormatSettings.h"

namespace tabulex {

QString PageTitles::expand(const QString& title, const QDateTime& printedAt, int pageNumber, int totalPages) {
  QString text = title;
  if (text.contains(QLatin1String("[Date & Time Printed]"))) {
    const QChar sep = FormatSettings::dateSeparator();
    const QString stamp = printedAt.toString(QStringLiteral("dd")) + sep + printedAt.toString(QStringLiteral("MM")) +
                          sep + printedAt.toString(QStringLiteral("yyyy HH:mm"));
    text.replace(QLatin1String("[Date & Time Printed]"), stamp);
  }
  text.replace(QLatin1String("[Page #]"), QString::number(pageNumber));
  text.replace(QLatin1String("[Total Pages]"), QString::number(totalPages));
  return text;
}

}  // namespace tabulex
