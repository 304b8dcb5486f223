#pragma once
#include <ctime>

// This process's CPU time in milliseconds: steadier than the wall clock on a
// shared machine.
inline double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
