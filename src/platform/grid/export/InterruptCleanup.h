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
  // Safe from any thread: setters are serialized and an interruption never
  // prints a summary halfway set.
  static void setSummary(const QByteArray& before, const QByteArray& after);

 private:
#ifndef _WIN32
  friend class InterruptsHeld;
  // Every thread's InterruptsHeld counted: a signal that another thread
  // takes waits for the last one to end, which then ends the process.
  static void beginHold();
  static void endHold();
#endif
};

}  // namespace tabulex
