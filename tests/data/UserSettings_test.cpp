#include "UserSettings.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "PasswordSetting.h"

namespace tabulex {
namespace {

// Where the settings file lives decides whether a user's password survives an
// update: on Linux the file earlier versions wrote, on Windows an INI file in
// the roaming application data, never the registry.
TEST(UserSettingsTest, OneFileInTheUsersConfigurationNeverTheRegistry) {
  QStandardPaths::setTestModeEnabled(true);
  UserSettings settings;
#ifdef Q_OS_WIN
  EXPECT_EQ(settings.format(), QSettings::IniFormat);
  EXPECT_TRUE(settings.fileName().endsWith(QStringLiteral("/Tabulex/Tabulex.ini"))) << settings.fileName().toStdString();
#else
  EXPECT_EQ(settings.fileName(), QSettings(QStringLiteral("Tabulex"), QStringLiteral("Tabulex")).fileName());
  EXPECT_TRUE(settings.fileName().endsWith(QStringLiteral("/Tabulex/Tabulex.conf"))) << settings.fileName().toStdString();
#endif
  PasswordSetting::setPassword(QStringLiteral("otra"));
  UserSettings reread;
  EXPECT_EQ(reread.value(QLatin1String(PasswordSetting::kKey)).toString(), QStringLiteral("otra"));
  reread.remove(QLatin1String(PasswordSetting::kKey));
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
}  // namespace tabulex
