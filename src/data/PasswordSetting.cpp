#include "PasswordSetting.h"

#include "EngineSettings.h"
#include "UserSettings.h"

namespace tabulex {

const char* const PasswordSetting::kKey = settings::kPasswordKey.data();

QString PasswordSetting::password() {
  return UserSettings()
      .value(QLatin1String(kKey), QString::fromUtf8(settings::kDefaultPassword.data(), settings::kDefaultPassword.size()))
      .toString();
}

void PasswordSetting::setPassword(const QString& password) {
  UserSettings().setValue(QLatin1String(kKey), password);
}

}  // namespace tabulex
