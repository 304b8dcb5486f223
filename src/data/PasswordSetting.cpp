#include "PasswordSetting.h"

#include "UserSettings.h"

namespace tabulex {

const char* const PasswordSetting::kKey = "engine/password";

QString PasswordSetting::password() {
  return UserSettings()
      .value(QLatin1String(kKey), QStringLiteral("kelpav7"))
      .toString();
}

void PasswordSetting::setPassword(const QString& password) {
  UserSettings().setValue(QLatin1String(kKey), password);
}

}  // namespace tabulex
