#pragma once
#include <string>
#include <vector>

namespace tabulex::settings {

// The files the windows' settings (organisation and application "Tabulex")
// are looked up in, in the order QSettings looks: the user's own file first,
// where the windows write, then the organisation's file, then the same two
// for every user of the machine. UTF-8 paths with "/".
//   Linux: $XDG_CONFIG_HOME (or ~/.config)/Tabulex/Tabulex.conf,
//          .../Tabulex.conf, then each folder of $XDG_CONFIG_DIRS (or /etc/xdg).
//   Windows: the roaming application data folder (%APPDATA%)\Tabulex\Tabulex.ini,
//          ...\Tabulex.ini, then the same in the program data folder.
std::vector<std::string> userSettingsFiles();

}  // namespace tabulex::settings
