#pragma once
// What a folder holds, down to the byte and the modification time: taken
// before and after a write to show that nothing else changed.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <filesystem>
#include <ostream>

namespace tabulex::testing {

struct FolderEntry {
  bool folder = false;
  qint64 size = 0;
  qint64 mtimeNs = 0;
  QByteArray sha1;
  bool operator==(const FolderEntry&) const = default;
};

using FolderSnapshot = QMap<QString, FolderEntry>;

inline FolderSnapshot snapshotOf(const QString& root) {
  FolderSnapshot snapshot;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    FolderEntry e;
#ifdef _WIN32
    const std::filesystem::path native(path.toStdU16String());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(native, error);
    if (error) continue;
    e.folder = status.type() == std::filesystem::file_type::directory;
    e.mtimeNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::filesystem::last_write_time(native, error).time_since_epoch()).count();
    if (!e.folder) {
      e.size = QFileInfo(path).size();
#else
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    e.folder = S_ISDIR(st.st_mode);
    e.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!e.folder) {
      e.size = st.st_size;
#endif
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) e.sha1 = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    snapshot.insert(QDir(root).relativeFilePath(path), e);
  }
  return snapshot;
}

// The names in `after` that were not in `before`, and those that changed or went.
inline QStringList addedNames(const FolderSnapshot& before, const FolderSnapshot& after) {
  QStringList added;
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (!before.contains(it.key())) added << it.key();
  return added;
}
inline QStringList changedNames(const FolderSnapshot& before, const FolderSnapshot& after) {
  QStringList changed;
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (!after.contains(it.key()) || !(after.value(it.key()) == it.value())) changed << it.key();
  return changed;
}

}  // namespace tabulex::testing
