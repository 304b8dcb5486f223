#pragma once
#include <QChar>

namespace tabulex {

// Process-wide format settings: the user's regional date separator, taken
// from the system locale at start-up (tests set it directly).
class FormatSettings {
 public:
  static QChar dateSeparator();
  static void setDateSeparator(QChar separator);
  // Reads the separator from the system locale's short date format.
  static void loadFromSystemLocale();
};

}  // namespace tabulex
