#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IniSettingsFile.h"

namespace tabulex::settings {

// The two settings of the source tables, shared by the windows (through
// QSettings) and tabulex-sql (through this reader of the same files).
// The password of the tables: key "engine/password", the institute's
// current one when unset. Never printed or logged.
inline constexpr std::string_view kPasswordKey = "engine/password";
inline constexpr std::string_view kDefaultPassword = "kelpav7";
// The code page every table's texts are read in, whatever their headers
// say; empty or unset, each header's own.
inline constexpr std::string_view kCodePageKey = "engine/codepage";

// The number in `text` ("1252", " 850 ") when it names a code page the
// engine can read; 0 for an empty text; -1 otherwise.
int parseCodePage(std::string_view text);

// The settings as the windows see them, read from `files` (by default the
// user's, userSettingsFiles()): for each key the first file that holds it.
class EngineSettings {
 public:
  EngineSettings();
  explicit EngineSettings(const std::vector<std::string>& files);

  std::string password() const;
  // 0 when the setting is empty (trust the headers). Throws
  // std::runtime_error, in Spanish, when it names no code page the engine
  // can read.
  int codePage() const;

 private:
  std::optional<std::string> text(std::string_view key) const;
  std::vector<IniSettingsFile> files_;
};

}  // namespace tabulex::settings
