#include "InterruptsHeld.h"

#ifdef _WIN32
#include <mutex>
#else
#include <pthread.h>

#include "InterruptCleanup.h"
#endif

namespace tabulex {

#ifdef _WIN32

namespace {
// Recursive: a holder may hold again on the same thread.
std::recursive_mutex& holding() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

InterruptsHeld::InterruptsHeld() { holding().lock(); }
InterruptsHeld::~InterruptsHeld() { holding().unlock(); }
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
