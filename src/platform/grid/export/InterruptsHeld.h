#pragma once
#ifndef _WIN32
#include <csignal>
#endif

namespace tabulex {

// While one lives, an interruption of a command-line run (InterruptCleanup)
// waits: for steps that must not be cut in half, such as putting the files
// of a batch in place, on any thread. On Linux SIGINT and SIGTERM are
// blocked on this thread, and a signal another thread takes meanwhile is
// acted on when the last holder ends; on Windows, where the console handler
// runs on a thread of its own, the handler waits for every holder to finish.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

#ifdef _WIN32
  // For the handler: waits until nothing is held, then holds for good (the
  // process is about to end).
  static void holdForGood();
#else
 private:
  sigset_t saved_;
#endif
};

}  // namespace tabulex
