#include "InterruptsHeld.h"

#ifdef _WIN32
#include <condition_variable>
#include <mutex>
#else
#include <pthread.h>

#include "InterruptCleanup.h"
#endif

namespace tabulex {

#ifdef _WIN32

namespace {
// Holds on several threads at once, as on Linux: one exclusive lock here let
// a thread holding it wait for a lock that another thread held while waiting
// for this one (a campus putting its files in place against the report's
// summary), and the run stood still. Only the handler excludes the others.
std::mutex holdMutex;
std::condition_variable holdsChanged;
int holders = 0;
bool ending = false;
// A holder may hold again on its own thread, even while the handler waits.
thread_local int heldHere = 0;
}  // namespace

InterruptsHeld::InterruptsHeld() {
  if (heldHere++ > 0) return;
  std::unique_lock<std::mutex> lock(holdMutex);
  // An interruption is ending the process: this step never begins.
  holdsChanged.wait(lock, [] { return !ending; });
  ++holders;
}

InterruptsHeld::~InterruptsHeld() {
  if (--heldHere > 0) return;
  const std::lock_guard<std::mutex> lock(holdMutex);
  --holders;
  holdsChanged.notify_all();
}

void InterruptsHeld::holdForGood() {
  std::unique_lock<std::mutex> lock(holdMutex);
  ending = true;
  holdsChanged.wait(lock, [] { return holders == 0; });
}

#else

InterruptsHeld::InterruptsHeld() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
  // Other threads (the campuses of a report) take signals too.
  InterruptCleanup::beginHold();
}

InterruptsHeld::~InterruptsHeld() {
  InterruptCleanup::endHold();  // acts on a signal another thread took meanwhile
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

#endif

}  // namespace tabulex
