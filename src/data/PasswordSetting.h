#pragma once
#include <QString>

namespace tabulex {

// The password of the source tables. It lives in the user's settings file
// (UserSettings, key "engine/password") so that it can be changed without a
// new build; the institute's current one is the default. Never printed or
// logged.
class PasswordSetting {
 public:
  static QString password();
  static void setPassword(const QString& password);

  static const char* const kKey;
};

}  // namespace tabulex
