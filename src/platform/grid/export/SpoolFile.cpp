#include "SpoolFile.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <cstdlib>
#include <cerrno>
#include <vector>

#include "FileCreationError.h"

namespace tabulex {

SpoolFile::SpoolFile(const QString& reportedPath) : reported_(reportedPath) {
  const QByteArray folder = QFile::encodeName(QDir::tempPath());
  fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  // A file system without unnamed files: a named one, unlinked at once.
  QByteArray name = folder + "/tabulex-XXXXXX.spool";
  fd_ = ::mkostemps(name.data(), 6, O_CLOEXEC);
  if (fd_ < 0) throw FileCreationError(reported_, errno);
  ::unlink(name.constData());
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SpoolFile::append(std::string_view bytes) {
  const int fd = fd_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileCreationError(reported_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void SpoolFile::replay(const std::function<void(std::string_view)>& sink) {
  const int fd = fd_;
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
