#pragma once
#include <QSettings>

namespace tabulex {

// The user's settings file, the one place every setting lives: on Linux
// ~/.config/Tabulex/Tabulex.conf, on Windows %APPDATA%\Tabulex\Tabulex.ini.
// Windows gets an INI file too, never the registry: the program leaves no
// registry key behind, and the file can be copied from one PC to the next.
class UserSettings : public QSettings {
 public:
  UserSettings();
};

}  // namespace tabulex
