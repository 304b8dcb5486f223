#include "SpoolFile.h"

#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <vector>

#include "FileCreationError.h"

namespace tabulex {

SpoolFile::SpoolFile(const QString& reportedPath)
    : file_(QDir(QDir::tempPath()).filePath(QStringLiteral("tabulex-XXXXXX.spool"))), reported_(reportedPath) {
  if (!file_.open()) throw FileCreationError(reported_, file_.errorString());
}

void SpoolFile::append(std::string_view bytes) {
  const int fd = file_.handle();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileCreationError(reported_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void SpoolFile::replay(const std::function<void(std::string_view)>& sink) {
  const int fd = file_.handle();
  if (::lseek(fd, 0, SEEK_SET) < 0) throw FileCreationError(reported_, errno);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileCreationError(reported_, errno);
    if (n == 0) return;
    sink(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
}

}  // namespace tabulex
