#include "SpoolFile.h"

#include <QDir>
#include <cerrno>
#include <vector>

#include "FileCalls.h"
#include "FileCreationError.h"

namespace tabulex {

SpoolFile::SpoolFile(const QString& reportedPath) : reported_(reportedPath) {
  fd_ = filecalls::createUnnamed(QDir::tempPath().toUtf8().constData());
  if (fd_ < 0) throw FileCreationError(reported_, errno);
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) filecalls::closeFile(fd_);
}

void SpoolFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t n = filecalls::writeSome(fd_, bytes.data(), bytes.size());
    if (n <= 0) throw FileCreationError(reported_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SpoolFile::replay(const std::function<void(std::string_view)>& sink) {
  if (!filecalls::rewind(fd_)) throw FileCreationError(reported_, errno);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const std::ptrdiff_t n = filecalls::readSome(fd_, buffer.data(), buffer.size());
    if (n < 0) throw FileCreationError(reported_, errno);
    if (n == 0) return;
    sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

}  // namespace tabulex
