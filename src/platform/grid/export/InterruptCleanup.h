#pragma once
#include <QByteArray>

namespace tabulex {

// For the command-line programs that write files: on SIGINT or SIGTERM the
// temporary files of the writes under way are removed (TemporaryFiles), the
// summary line set last is printed on standard error and the process ends
// with 128 + the signal's number (130, 143). Files already put in place stay.
// On Windows Ctrl+C and Ctrl+Break count as SIGINT and closing the console,
// logging off or shutting down as SIGTERM.
class InterruptCleanup {
 public:
  // Installs the handlers; the elapsed time of the summary counts from here.
  static void install();

  // The summary line: `before`, the seconds since install() with one
  // decimal, `after` and a line break (UTF-8). Cut to about 1 KB.
  static void setSummary(const QByteArray& before, const QByteArray& after);
};

}  // namespace tabulex
