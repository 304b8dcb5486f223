#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileBatch.h"
#include "FileCreationError.h"
#include "TemporaryFiles.h"

namespace tabulex {

namespace {

// Enough of the target's name to tell the temporary file apart in a listing,
// short enough that the temporary name fits wherever the target's does.
constexpr qsizetype kNameInTemporary = 80;

}  // namespace

bool AtomicFile::isTemporaryName(const QString& fileName) {
  static const QRegularExpression pattern(QStringLiteral("^\\.tabulex-[0-9a-f]{8}\\..*\\.tmp$"),
                                          QRegularExpression::DotMatchesEverythingOption);
  return pattern.match(fileName).hasMatch();
}

QString AtomicFile::newTemporaryName(const QString& targetFileName) {
  return QStringLiteral(".tabulex-%1.%2.tmp")
      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
      .arg(targetFileName.left(kNameInTemporary));
}

AtomicFile::AtomicFile(const QString& targetPath)
    : target_(QFileInfo(targetPath).absoluteFilePath()), batch_(FileBatch::current()) {
  const QByteArray target = QFile::encodeName(target_);
  struct stat st {};
  if (::stat(target.constData(), &st) == 0) {
    // A folder of that name, or a file the user may not write, cannot be
    // replaced; say so before anything is written.
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (::access(target.constData(), W_OK) != 0) fail(errno);
  } else if (errno == ENAMETOOLONG) {
    fail(ENAMETOOLONG);  // the temporary name is shorter: it would be refused only at the end
  }
  const QFileInfo info(target_);
  int err = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = info.absolutePath() + QLatin1Char('/') + newTemporaryName(info.fileName());
    const QByteArray temp = QFile::encodeName(temp_);
    // Known before it exists, so that an interruption at any moment finds it.
    slot_ = TemporaryFiles::add(temp.constData());
    fd_ = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    err = errno;
    TemporaryFiles::forget(slot_);
    slot_ = -1;
    if (err != EEXIST) break;
  }
  temp_.clear();
  fail(err);
}

AtomicFile::~AtomicFile() {
  releaseDescriptor();
  if (!committed_ && !temp_.isEmpty()) {
    ::unlink(QFile::encodeName(temp_).constData());
    TemporaryFiles::forget(slot_);
  }
}

void AtomicFile::releaseDescriptor() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int AtomicFile::takeDescriptor() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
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
  if (batch_) {
    batch_->adopt(temp_, target_, slot_);
  } else {
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) fail(errno);
    TemporaryFiles::forget(slot_);
  }
  slot_ = -1;
  committed_ = true;
}

void AtomicFile::fail(int errnum) const { throw FileCreationError(target_, errnum); }

}  // namespace tabulex
