#include "UserSettings.h"

namespace tabulex {

namespace {
#ifdef Q_OS_WIN
constexpr QSettings::Format kFormat = QSettings::IniFormat;
#else
constexpr QSettings::Format kFormat = QSettings::NativeFormat;
#endif
}  // namespace

UserSettings::UserSettings()
    : QSettings(kFormat, QSettings::UserScope, QStringLiteral("Tabulex"), QStringLiteral("Tabulex")) {}

}  // namespace tabulex
