#include "StaleTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "AtomicFile.h"
#include "FileCalls.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tabulex {

namespace {

// Another user's files are theirs to clear. Windows keeps no owner Qt can
// read cheaply; there the age alone decides.
bool ownedByThisUser([[maybe_unused]] const QFileInfo& info) {
#ifdef _WIN32
  return true;
#else
  return info.ownerId() == ::geteuid();
#endif
}

}  // namespace

int removeStaleTemporaries(const QString& folder, qint64 maxAgeSeconds) {
  const QDir dir(folder);
  const QStringList names = dir.entryList({QStringLiteral(".tabulex-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  int removed = 0;
  for (const QString& name : names) {
    if (!AtomicFile::isTemporaryName(name)) continue;
    const QFileInfo info(dir.filePath(name));
    if (info.isSymLink() || !info.isFile() || !ownedByThisUser(info)) continue;
    if (info.lastModified().toUTC().secsTo(now) < maxAgeSeconds) continue;
    if (filecalls::remove(info.filePath().toUtf8().constData())) ++removed;
  }
  return removed;
}

}  // namespace tabulex
