#pragma once
#include <string>

namespace tabulex {

// The system's reason for a failed call, in Spanish (UTF-8), whatever the
// process locale: "Permiso denegado" for EACCES. The one table from errno
// to words that the engine and the file writers share; an errno it does not
// name gives "error del sistema N".
std::string systemErrorText(int errnum);

}  // namespace tabulex
