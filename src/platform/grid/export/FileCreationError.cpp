#include "FileCreationError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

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
  // The user interface is Spanish whatever the process locale is, so the
  // reasons a save can meet are named here; anything rarer falls back to the
  // C library's text.
  switch (errnum) {
    case EACCES:
    case EPERM:
      return QStringLiteral("Permiso denegado");
    case ENOENT:
      return QStringLiteral("No existe el archivo o el directorio");
    case ENOTDIR:
      return QStringLiteral("No es un directorio");
    case EISDIR:
      return QStringLiteral("Es un directorio");
    case EROFS:
      return QStringLiteral("Sistema de archivos de solo lectura");
    case ENOSPC:
      return QStringLiteral("No queda espacio en el dispositivo");
    case EDQUOT:
      return QStringLiteral("Se ha excedido la cuota de disco");
    case EFBIG:
      return QStringLiteral("Archivo demasiado grande");
    case ENAMETOOLONG:
      return QStringLiteral("Nombre de archivo demasiado largo");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Demasiados archivos abiertos");
    case EIO:
      return QStringLiteral("Error de entrada/salida");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("El archivo está en uso");
    case EEXIST:
      return QStringLiteral("El archivo ya existe");
    default:
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

}  // namespace tabulex
