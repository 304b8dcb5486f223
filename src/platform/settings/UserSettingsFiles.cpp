#include "UserSettingsFiles.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>

#include "Utf16Text.h"
#endif

namespace tabulex::settings {

namespace {

constexpr std::string_view kOrganisation = "Tabulex";
constexpr std::string_view kApplication = "Tabulex";

#ifdef _WIN32
constexpr std::string_view kExtension = ".ini";

// A known folder as a UTF-8 path with "/"; empty when Windows has none.
std::string knownFolder(REFKNOWNFOLDERID id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &wide) == S_OK)
    path = toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide)));
  CoTaskMemFree(wide);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::vector<std::string> userFolders() { return {knownFolder(FOLDERID_RoamingAppData)}; }
std::vector<std::string> systemFolders() { return {knownFolder(FOLDERID_ProgramData)}; }
#else
constexpr std::string_view kExtension = ".conf";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> userFolders() {
  std::string folder = environment("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const std::string home = environment("HOME");
    folder = (home.empty() ? std::string("/") : home) + "/.config";
  }
  return {folder};
}

std::vector<std::string> systemFolders() {
  const std::string list = environment("XDG_CONFIG_DIRS");
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  if (folders.empty()) folders.push_back("/etc/xdg");
  return folders;
}
#endif

void addFilesIn(std::vector<std::string>& files, const std::vector<std::string>& folders) {
  const std::string organisation(kOrganisation);
  for (const std::string& folder : folders)
    if (!folder.empty()) files.push_back(folder + '/' + organisation + '/' + std::string(kApplication) + std::string(kExtension));
  for (const std::string& folder : folders)
    if (!folder.empty()) files.push_back(folder + '/' + organisation + std::string(kExtension));
}

}  // namespace

std::vector<std::string> userSettingsFiles() {
  std::vector<std::string> files;
  addFilesIn(files, userFolders());
  addFilesIn(files, systemFolders());
  return files;
}

}  // namespace tabulex::settings
