#include "PasswordSetting.h"

#include <QSettings>

namespace tabulex {

const char* const PasswordSetting::kKey = "engine/password";

QString PasswordSetting::password() {
  return QSettings(QStringLiteral("Tabulex"), QStringLiteral("Tabulex"))
      .value(QLatin1String(kKey), QStringLiteral("kelpav7"))
      .toString();
}

void PasswordSetting::setPassword(const QString& password) {
  QSettings(QStringLiteral("Tabulex"), QStringLiteral("Tabulex")).setValue(QLatin1String(kKey), password);
}

}  // namespace tabulex
