#pragma once
#include <QString>
#include <stdexcept>

namespace tabulex {

// A file the program was asked to write could not be created or completed.
// The message names the full path and the system's reason, in Spanish:
// "No se puede crear el archivo /x/y.xls: Permiso denegado".
class FileCreationError : public std::runtime_error {
 public:
  // `errnum` is the errno of the failed call.
  FileCreationError(const QString& path, int errnum);
  // For failures that carry their own reason (a library's error text).
  FileCreationError(const QString& path, const QString& reason);

  // The system's reason for `errnum`, in Spanish.
  static QString systemReason(int errnum);
};

}  // namespace tabulex
