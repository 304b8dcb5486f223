#include "FormatSettings.h"

#include <QLocale>

namespace tabulex {

namespace {
QChar g_dateSeparator = QLatin1Char('/');
}

QChar FormatSettings::dateSeparator() { return g_dateSeparator; }

void FormatSettings::setDateSeparator(QChar separator) { g_dateSeparator = separator; }

void FormatSettings::loadFromSystemLocale() {
  // The separator is the first character of the short date format that is not
  // a letter of a date field.
  const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  for (QChar c : format) {
    if (!c.isLetter() && !c.isSpace()) {
      g_dateSeparator = c;
      return;
    }
  }
}

}  // namespace tabulex
