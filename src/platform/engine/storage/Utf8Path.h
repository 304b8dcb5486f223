#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tabulex::engine {

// Paths are UTF-8 text everywhere in the engine. std::filesystem takes and
// gives a plain std::string in the system's narrow encoding, which on
// Windows is not UTF-8 for the C++ library even when the process's code
// page is: these two go through char8_t, which both systems read as UTF-8
// ("Tecámac" on a Windows share opens as on Linux).
inline std::filesystem::path utf8Path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8String(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tabulex::engine
