#include "EngineSettings.h"

#include <charconv>
#include <stdexcept>

#include "UserSettingsFiles.h"
#include "storage/CodePage.h"

namespace tabulex::settings {

int parseCodePage(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  if (text.front() == '+') text.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return engine::CodePage::known(number) ? number : -1;
}

EngineSettings::EngineSettings() : EngineSettings(userSettingsFiles()) {}

EngineSettings::EngineSettings(const std::vector<std::string>& files) {
  for (const std::string& path : files)
    if (auto file = IniSettingsFile::load(path)) files_.push_back(std::move(*file));
}

std::optional<std::string> EngineSettings::text(std::string_view key) const {
  for (const IniSettingsFile& file : files_)
    if (file.contains(key)) return file.text(key);
  return std::nullopt;
}

std::string EngineSettings::password() const { return text(kPasswordKey).value_or(std::string(kDefaultPassword)); }

int EngineSettings::codePage() const {
  const std::string value = text(kCodePageKey).value_or(std::string());
  const int number = parseCodePage(value);
  if (number < 0)
    throw std::runtime_error("La configuración engine/codepage dice \"" + value +
                             "\", que no es una página de códigos conocida");
  return number;
}

}  // namespace tabulex::settings
