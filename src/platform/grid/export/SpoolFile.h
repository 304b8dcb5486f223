#pragma once
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <string_view>

namespace tabulex {

// A temporary file that holds bytes written now for reading back later, in
// order, so that they need not be kept in memory. Failures throw
// FileCreationError naming `reportedPath` (the file being made from them).
class SpoolFile {
 public:
  explicit SpoolFile(const QString& reportedPath);

  void append(std::string_view bytes);
  // Hands everything appended so far to `sink`, in pieces.
  void replay(const std::function<void(std::string_view)>& sink);

 private:
  QTemporaryFile file_;
  QString reported_;
};

}  // namespace tabulex
