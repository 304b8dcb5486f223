#include "InterruptCleanup.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>

#include "TemporaryFiles.h"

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
std::mutex summaryWriters;
timespec started{};

// The Holds alive; -1 once an interruption has begun to end the process.
std::atomic<int> holds{0};
// A signal that came while Holds were alive; the last Hold to end acts on it.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler uses the hold counters");

void put(char* to, size_t& length, const QByteArray& text) {
  length = std::min(static_cast<size_t>(text.size()), kPart);
  std::memcpy(to, text.constData(), length);
}

void writeAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls from here on.
[[noreturn]] void finish(int signal) {
  TemporaryFiles::unlinkAll();
  const Summary& s = summaries[activeSummary.load()];
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long tenths = (now.tv_sec - started.tv_sec) * 10LL + (now.tv_nsec - started.tv_nsec) / 100000000LL;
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
  ::_exit(128 + signal);
}

// Ends the process unless a Hold is alive, when the signal is left for the
// last Hold to act on.
bool claimEnd() {
  int none = 0;
  return holds.compare_exchange_strong(none, -1);
}

void onInterrupt(int signal) {
  if (claimEnd()) finish(signal);
  pendingSignal.store(signal);
  // The last Hold may have ended between the two steps, without seeing it.
  if (claimEnd()) finish(signal);
}

}  // namespace

void InterruptCleanup::install() {
  clock_gettime(CLOCK_MONOTONIC, &started);
  struct sigaction action {};
  action.sa_handler = &onInterrupt;
  sigemptyset(&action.sa_mask);
  // One handler at a time: the second signal waits for the first to end the process.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void InterruptCleanup::setSummary(const QByteArray& before, const QByteArray& after) {
  // The handler never reads the copy being written: it cannot run its
  // cleanup while this Hold lives, and writers take turns.
  const Hold hold;
  const std::lock_guard<std::mutex> lock(summaryWriters);
  const int next = 1 - activeSummary.load();
  put(summaries[next].before, summaries[next].beforeLength, before);
  put(summaries[next].after, summaries[next].afterLength, after);
  activeSummary.store(next);
}

InterruptCleanup::Hold::Hold() {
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

InterruptCleanup::Hold::~Hold() {
  if (holds.fetch_sub(1) != 1) return;
  const int signal = pendingSignal.load();
  if (signal != 0 && claimEnd()) finish(signal);
}

}  // namespace tabulex
