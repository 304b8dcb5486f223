#include "FileBatch.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "FileCreationError.h"
#include "InterruptCleanup.h"
#include "TemporaryFiles.h"

namespace tabulex {

namespace {

thread_local FileBatch* currentBatch = nullptr;

// Interruptions wait while the batch's files are moved, so that a campus is
// never left half replaced by one.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

}  // namespace

FileBatch::FileBatch() : outer_(currentBatch) { currentBatch = this; }

FileBatch::~FileBatch() {
  discard();
  if (currentBatch == this) currentBatch = outer_;
}

FileBatch* FileBatch::current() { return currentBatch; }

void FileBatch::adopt(const QString& temp, const QString& target, int slot) { entries_.push_back({temp, target, slot}); }

void FileBatch::discard() {
  for (const Entry& e : entries_) {
    ::unlink(encoded(e.temp).constData());
    TemporaryFiles::forget(e.slot);
  }
  entries_.clear();
}

void FileBatch::commit() {
  // Files made from now on are not this batch's (they would outlive it).
  if (currentBatch == this) currentBatch = outer_;
  if (outer_) {
    for (Entry& e : entries_) outer_->entries_.push_back(std::move(e));
    entries_.clear();
    return;
  }
  const SignalsHeld held;
  // Other threads take signals too: they wait for the last file as well.
  const InterruptCleanup::Hold hold;
  renameAll();
}

void FileBatch::renameAll() {
  // Each target that exists keeps a second name (a hard link) until every
  // file is in place, so that a failure halfway can give it back.
  struct Move {
    QByteArray temp, target, backup;
    bool existed = false;
  };
  std::vector<Move> moves;
  for (const Entry& e : entries_) {
    Move m{encoded(e.temp), encoded(e.target), {}};
    struct stat st {};
    if (::lstat(m.target.constData(), &st) == 0) {
      m.existed = true;
      const QFileInfo info(e.target);
      for (int attempt = 0; attempt < 10; ++attempt) {
        const QByteArray backup = encoded(info.absolutePath() + QLatin1Char('/') + AtomicFile::newTemporaryName(info.fileName()));
        if (::link(m.target.constData(), backup.constData()) == 0) {
          m.backup = backup;
          break;
        }
        if (errno != EEXIST) break;  // no hard links here: that file cannot be given back
      }
    }
    moves.push_back(std::move(m));
  }
  const auto dropBackups = [&moves] {
    for (const Move& m : moves)
      if (!m.backup.isEmpty()) ::unlink(m.backup.constData());
  };

  for (size_t i = 0; i < moves.size(); ++i) {
    if (std::rename(moves[i].temp.constData(), moves[i].target.constData()) == 0) continue;
    const int err = errno;
    const QString failed = entries_[i].target;
    for (size_t j = 0; j < i; ++j) {
      // A file replaced where no second name could be made stays new and
      // whole: removing it would lose both.
      if (!moves[j].backup.isEmpty())
        std::rename(moves[j].backup.constData(), moves[j].target.constData());
      else if (!moves[j].existed)
        ::unlink(moves[j].target.constData());
      moves[j].backup.clear();
    }
    dropBackups();
    for (size_t j = 0; j < i; ++j) TemporaryFiles::forget(entries_[j].slot);
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i));
    discard();
    throw FileCreationError(failed, err);
  }
  dropBackups();
  for (const Entry& e : entries_) TemporaryFiles::forget(e.slot);
  entries_.clear();
}

}  // namespace tabulex
