#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileCreationError.h"

namespace tabulex {

AtomicFile::AtomicFile(const QString& targetPath) : target_(QFileInfo(targetPath).absoluteFilePath()) {
  const QByteArray target = QFile::encodeName(target_);
  struct stat st {};
  if (::stat(target.constData(), &st) == 0) {
    // A folder of that name, or a file the user may not write, cannot be
    // replaced; say so before anything is written.
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (::access(target.constData(), W_OK) != 0) fail(errno);
  }
  const QFileInfo info(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral(".%1.%2.tmp")
                             .arg(info.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    temp_ = info.absolutePath() + QLatin1Char('/') + name;
    fd_ = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) break;
  }
  const int err = errno;
  temp_.clear();
  fail(err);
}

AtomicFile::~AtomicFile() {
  releaseDescriptor();
  if (!committed_ && !temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
}

void AtomicFile::releaseDescriptor() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void AtomicFile::write(const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    data += n;
    size -= n;
  }
}

void AtomicFile::commit() {
  if (fd_ >= 0) {
    const int rc = ::close(fd_);  // a full disk may show only here
    fd_ = -1;
    if (rc != 0) fail(errno);
  }
  if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) fail(errno);
  committed_ = true;
}

void AtomicFile::fail(int errnum) const { throw FileCreationError(target_, errnum); }

}  // namespace tabulex
