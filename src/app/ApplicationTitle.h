#pragma once
#include <QString>

namespace tabulex {

// The application's title from the program file's path: the file name without
// its folder, cut before its first full stop, the first letter as it is and
// every other in lower case ("/usr/bin/tabulex" gives "tabulex",
// "TABULEX.EXE" gives "Tabulex").
QString applicationTitle(const QString& programPath);

// The folder that holds the running program, with a trailing separator.
QString programFolder();

}  // namespace tabulex
