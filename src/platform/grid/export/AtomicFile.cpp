#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "FileBatch.h"
#include "FileCalls.h"
#include "FileCreationError.h"
#include "InterruptsHeld.h"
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
  // A folder of that name, or a file the user may not write, cannot be
  // replaced; say so before anything is written. A name too long is refused
  // now too: the temporary name is shorter and would pass until the end.
  if (const int problem = filecalls::replaceProblem(target_.toUtf8().constData())) fail(problem);
  const QFileInfo info(target_);
  int err = 0;
  // Another thread may be ending the run on an interruption, removing the
  // temporary files it knows: a file is not made behind its back.
  const InterruptsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = info.absolutePath() + QLatin1Char('/') + newTemporaryName(info.fileName());
    const QByteArray temp = temp_.toUtf8();
    // Known before it exists, so that an interruption at any moment finds it.
    slot_ = TemporaryFiles::add(temp.constData());
    fd_ = filecalls::createNew(temp.constData());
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
    filecalls::remove(temp_.toUtf8().constData());
    TemporaryFiles::forget(slot_);
  }
}

void AtomicFile::releaseDescriptor() {
  if (fd_ >= 0) filecalls::closeFile(fd_);
  fd_ = -1;
}

int AtomicFile::takeDescriptor() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void AtomicFile::write(const char* data, qsizetype size) {
  while (size > 0) {
    const std::ptrdiff_t n = filecalls::writeSome(fd_, data, static_cast<std::size_t>(size));
    if (n < 0) fail(errno);
    if (n == 0) fail(ENOSPC);
    data += n;
    size -= n;
  }
}

void AtomicFile::commit() {
  if (fd_ >= 0) {
    const int rc = filecalls::closeFile(fd_);  // a full disk may show only here
    fd_ = -1;
    if (rc != 0) fail(errno);
  }
  if (batch_) {
    batch_->adopt(temp_, target_, slot_);
  } else {
    if (!filecalls::replace(temp_.toUtf8().constData(), target_.toUtf8().constData())) fail(errno);
    TemporaryFiles::forget(slot_);
  }
  slot_ = -1;
  committed_ = true;
}

void AtomicFile::fail(int errnum) const { throw FileCreationError(target_, errnum); }

}  // namespace tabulex
