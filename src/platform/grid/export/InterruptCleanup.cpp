#include "InterruptCleanup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "FileCalls.h"
#include "InterruptsHeld.h"
#include "TemporaryFiles.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tabulex {

namespace {

constexpr size_t kPart = 1024;

// Two copies, so that the handler never reads one being changed.
struct Summary {
  char before[kPart];
  size_t beforeLength;
  char after[kPart];
  size_t afterLength;
};
Summary summaries[2];
std::atomic<int> activeSummary{0};
std::chrono::steady_clock::time_point started;

void put(char* to, size_t& length, const QByteArray& text) {
  length = std::min(static_cast<size_t>(text.size()), kPart);
  std::memcpy(to, text.constData(), length);
}

void writeAll(const char* data, size_t size) { filecalls::writeErrorFromHandler(data, size); }

// Only async-signal-safe calls from here on (the steady clock reads
// clock_gettime).
[[noreturn]] void onInterrupt(int signal) {
  TemporaryFiles::unlinkAll();
  const Summary& s = summaries[activeSummary.load()];
  long long tenths =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count() / 100;
  if (tenths < 0) tenths = 0;
  char digits[32];
  int at = sizeof digits;
  digits[--at] = static_cast<char>('0' + tenths % 10);
  digits[--at] = '.';
  long long whole = tenths / 10;
  do {
    digits[--at] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  writeAll(s.before, s.beforeLength);
  writeAll(digits + at, sizeof digits - static_cast<size_t>(at));
  writeAll(s.after, s.afterLength);
  writeAll("\n", 1);
  std::_Exit(128 + signal);
}

#ifdef _WIN32
// Ctrl+C and Ctrl+Break end the run as SIGINT does on Linux; closing the
// console window, logging off or shutting down as SIGTERM. The handler runs
// on a thread of its own while the program goes on: it waits for the steps
// that hold interruptions back, and the program never gets them back.
BOOL WINAPI onConsoleEvent(DWORD event) {
  InterruptsHeld::holdForGood();
  onInterrupt(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM);
}
#endif

}  // namespace

void InterruptCleanup::install() {
  started = std::chrono::steady_clock::now();
#ifdef _WIN32
  SetConsoleCtrlHandler(&onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = &onInterrupt;
  sigemptyset(&action.sa_mask);
  // One handler at a time: the second signal waits for the first to end the process.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

void InterruptCleanup::setSummary(const QByteArray& before, const QByteArray& after) {
  const int next = 1 - activeSummary.load();
  put(summaries[next].before, summaries[next].beforeLength, before);
  put(summaries[next].after, summaries[next].afterLength, after);
  activeSummary.store(next);
}

}  // namespace tabulex
