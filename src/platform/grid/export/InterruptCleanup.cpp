#include "InterruptCleanup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "FileCalls.h"
#include "InterruptsHeld.h"
#include "TemporaryFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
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
std::mutex summaryWriters;

#ifndef _WIN32
// The InterruptsHeld alive on every thread; -1 once an interruption has
// begun to end the process.
std::atomic<int> holds{0};
// A signal that came while some were alive; the last to end acts on it.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler uses the hold counters");
#endif

void put(char* to, size_t& length, const QByteArray& text) {
  length = std::min(static_cast<size_t>(text.size()), kPart);
  std::memcpy(to, text.constData(), length);
}

void writeAll(const char* data, size_t size) { filecalls::writeErrorFromHandler(data, size); }

// Only async-signal-safe calls from here on (the steady clock reads
// clock_gettime).
[[noreturn]] void finish(int signal) {
  TemporaryFiles::unlinkAll();
  const Summary& s = summaries[activeSummary.load()];
  // Rounded to the nearest tenth, as the progress lines before it are.
  long long tenths =
      (std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count() + 50) /
      100;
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
  // One write, so that no other thread's output comes inside the line.
  char line[2 * kPart + sizeof digits + 1];
  size_t length = 0;
  const auto append = [&](const char* data, size_t size) {
    std::memcpy(line + length, data, size);
    length += size;
  };
  append(s.before, s.beforeLength);
  append(digits + at, sizeof digits - static_cast<size_t>(at));
  append(s.after, s.afterLength);
  append("\n", 1);
  writeAll(line, length);
  std::_Exit(128 + signal);
}

#ifdef _WIN32
// Ctrl+C and Ctrl+Break end the run as SIGINT does on Linux; closing the
// console window, logging off or shutting down as SIGTERM. The handler runs
// on a thread of its own while the program goes on: it waits for the steps
// that hold interruptions back, and the program never gets them back.
BOOL WINAPI onConsoleEvent(DWORD event) {
  InterruptsHeld::holdForGood();
  finish(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM);
}
#else
bool claimEnd() {
  int none = 0;
  return holds.compare_exchange_strong(none, -1);
}

// Ends the process unless a thread holds interruptions back; then the last
// holder does, when it ends.
void onInterrupt(int signal) {
  if (claimEnd()) finish(signal);
  pendingSignal.store(signal);
  // The last holder may have ended between the two steps, without seeing it.
  if (claimEnd()) finish(signal);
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
  // The handler never reads the copy being written: it waits while this is
  // held, and writers on several threads take turns.
  const InterruptsHeld held;
  const std::lock_guard<std::mutex> lock(summaryWriters);
  const int next = 1 - activeSummary.load();
  put(summaries[next].before, summaries[next].beforeLength, before);
  put(summaries[next].after, summaries[next].afterLength, after);
  activeSummary.store(next);
}

#ifndef _WIN32
void InterruptCleanup::beginHold() {
  int alive = holds.load();
  for (;;) {
    // An interruption is ending the process on another thread: wait for it.
    while (alive < 0) {
      ::pause();
      alive = holds.load();
    }
    if (holds.compare_exchange_weak(alive, alive + 1)) return;
  }
}

void InterruptCleanup::endHold() {
  if (holds.fetch_sub(1) != 1) return;
  const int signal = pendingSignal.load();
  if (signal != 0 && claimEnd()) finish(signal);
}
#endif

}  // namespace tabulex
