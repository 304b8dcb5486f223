#include "CodePageSetting.h"

#include <stdexcept>

#include "EngineSettings.h"
#include "UserSettings.h"

namespace tabulex {

const char* const CodePageSetting::kKey = settings::kCodePageKey.data();

int CodePageSetting::parse(const QString& text) { return settings::parseCodePage(text.toStdString()); }

int CodePageSetting::codePage() {
  const QString text = UserSettings().value(QLatin1String(kKey)).toString();
  const int number = parse(text);
  if (number < 0)
    throw std::runtime_error(
        QStringLiteral("La configuración engine/codepage dice \"%1\", que no es una página de códigos conocida")
            .arg(text)
            .toStdString());
  return number;
}

void CodePageSetting::setCodePage(int codePage) {
  UserSettings settings;
  if (codePage == 0) settings.remove(QLatin1String(kKey));
  else settings.setValue(QLatin1String(kKey), codePage);
}

}  // namespace tabulex
