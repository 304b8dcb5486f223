#include "FileCreationError.h"

#include <QDir>
#include <QFileInfo>

#include "SystemErrorText.h"

namespace tabulex {

namespace {

std::string message(const QString& path, const QString& reason) {
  const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  return QStringLiteral("No se puede crear el archivo %1: %2").arg(full, reason).toStdString();
}

}  // namespace

FileCreationError::FileCreationError(const QString& path, int errnum)
    : std::runtime_error(message(path, systemReason(errnum))) {}

FileCreationError::FileCreationError(const QString& path, const QString& reason)
    : std::runtime_error(message(path, reason)) {}

QString FileCreationError::systemReason(int errnum) {
  return QString::fromStdString(systemErrorText(errnum));
}

}  // namespace tabulex
