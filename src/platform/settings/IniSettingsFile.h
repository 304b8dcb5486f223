#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tabulex::settings {

// A settings file as Qt's QSettings writes it in its INI format (also its
// native format on Linux), read without Qt: sections, percent-encoded keys,
// quoted and escaped values, "@String(...)" and the other markers, UTF-8.
// Only what the programs without Qt need: a value as a text, the way
// QSettings::value(key).toString() gives it. Keys ignore case on Windows, as
// there in QSettings.
class IniSettingsFile {
 public:
  // Parses the contents of a file.
  explicit IniSettingsFile(std::string_view contents);

  // The file at `utf8Path`; nullopt when there is none or it cannot be read
  // (QSettings then reads no values from it either).
  static std::optional<IniSettingsFile> load(const std::string& utf8Path);

  bool contains(std::string_view key) const;
  // The value of `key` ("section/name") as a text; nullopt when the file does
  // not hold it. A list of values reads as an empty text, as in QSettings.
  // Throws std::runtime_error (in Spanish, naming the key but never the
  // value, which may be a password) for a value stored as a serialized Qt
  // type ("@Variant(...)", "@DateTime(...)") that only Qt can read.
  std::optional<std::string> text(std::string_view key) const;

 private:
  std::map<std::string, std::string> raw_;  // key -> the value as written, escapes and all
};

}  // namespace tabulex::settings
