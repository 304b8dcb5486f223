#include "FileBatch.h"

#include <QFileInfo>
#include <cerrno>

#include "AtomicFile.h"
#include "FileCalls.h"
#include "FileCreationError.h"
#include "InterruptsHeld.h"
#include "TemporaryFiles.h"

namespace tabulex {

namespace {

thread_local FileBatch* currentBatch = nullptr;

QByteArray encoded(const QString& path) { return path.toUtf8(); }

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
    filecalls::remove(encoded(e.temp).constData());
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
  // An interruption waits while the files are moved, so that a campus is
  // never left half replaced by one.
  const InterruptsHeld held;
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
    if (filecalls::exists(m.target.constData())) {
      m.existed = true;
      const QFileInfo info(e.target);
      for (int attempt = 0; attempt < 10; ++attempt) {
        const QByteArray backup = encoded(info.absolutePath() + QLatin1Char('/') + AtomicFile::newTemporaryName(info.fileName()));
        if (filecalls::hardLink(m.target.constData(), backup.constData())) {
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
      if (!m.backup.isEmpty()) filecalls::remove(m.backup.constData());
  };

  for (size_t i = 0; i < moves.size(); ++i) {
    if (filecalls::replace(moves[i].temp.constData(), moves[i].target.constData())) continue;
    const int err = errno;
    const QString failed = entries_[i].target;
    for (size_t j = 0; j < i; ++j) {
      // A file replaced where no second name could be made stays new and
      // whole: removing it would lose both.
      if (!moves[j].backup.isEmpty())
        filecalls::replace(moves[j].backup.constData(), moves[j].target.constData());
      else if (!moves[j].existed)
        filecalls::remove(moves[j].target.constData());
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
