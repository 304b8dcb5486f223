#include "InterruptCleanup.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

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
timespec started{};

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
void onInterrupt(int signal) {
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
  const int next = 1 - activeSummary.load();
  put(summaries[next].before, summaries[next].beforeLength, before);
  put(summaries[next].after, summaries[next].afterLength, after);
  activeSummary.store(next);
}

}  // namespace tabulex
