#pragma once
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace tabulex::enginetest {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
 public:
  // create_directory says whether it made the folder, so a name already taken is never shared
  // (mkdtemp's promise, which Windows lacks).
  TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = std::filesystem::temp_directory_path() / ("tabulex-engine-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("no se pudo crear una carpeta temporal en " + std::filesystem::temp_directory_path().string());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tabulex::enginetest
