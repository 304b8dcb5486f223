#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tabulex {

QString applicationTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  const qsizetype stop = name.indexOf(QLatin1Char('.'));
  if (stop >= 0) name.truncate(stop);
  if (name.isEmpty()) return name;
  // The first letter stays as it is; only the rest is lowered.
  return name.left(1) + name.mid(1).toLower();
}

QString programFolder() {
  QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  return folder;
}

}  // namespace tabulex
