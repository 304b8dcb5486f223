#include "StaleTemporaries.h"

#include <QDir>
#include <QFile>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"

namespace tabulex {

int removeStaleTemporaries(const QString& folder, qint64 maxAgeSeconds) {
  const QDir dir(folder);
  const QStringList names = dir.entryList({QStringLiteral(".tabulex-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const QString& name : names) {
    if (!AtomicFile::isTemporaryName(name)) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < maxAgeSeconds) continue;
    if (::unlink(path.constData()) == 0) ++removed;
  }
  return removed;
}

}  // namespace tabulex
