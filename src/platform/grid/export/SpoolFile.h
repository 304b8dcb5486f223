#pragma once
#include <QString>
#include <functional>
#include <string_view>

namespace tabulex {

// A temporary file that holds bytes written now for reading back later, in
// order, so that they need not be kept in memory. The file has no name in
// the folder (or loses it as soon as it is made), so nothing is left behind
// however the process ends. Failures throw FileCreationError naming
// `reportedPath` (the file being made from them).
class SpoolFile {
 public:
  explicit SpoolFile(const QString& reportedPath);
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  void append(std::string_view bytes);
  // Hands everything appended so far to `sink`, in pieces.
  void replay(const std::function<void(std::string_view)>& sink);

 private:
  int fd_ = -1;
  QString reported_;
};

}  // namespace tabulex
