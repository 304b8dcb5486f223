#include "InterruptsHeld.h"

#ifdef _WIN32
#include <shared_mutex>
#else
#include <pthread.h>

#include "InterruptCleanup.h"
#endif

namespace tabulex {

#ifdef _WIN32

namespace {
// Shared by the holders, as the hold counter is on Linux: holders on other threads never wait for
// each other (one that did could wait for a lock the other holds: two campuses at once hung so),
// only the handler waits for all of them.
std::shared_mutex& holding() {
  static std::shared_mutex mutex;
  return mutex;
}
// A holder may hold again on the same thread: only the outermost takes the lock. Trivially
// destructible, so MinGW's thread-local storage has nothing to run as the thread ends.
thread_local int depth = 0;
}  // namespace

InterruptsHeld::InterruptsHeld() {
  if (depth++ == 0) holding().lock_shared();
}
InterruptsHeld::~InterruptsHeld() {
  if (--depth == 0) holding().unlock_shared();
}
void InterruptsHeld::holdForGood() { holding().lock(); }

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
