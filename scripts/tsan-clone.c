// Preloaded into the programs scripts/tsan.sh runs. Qt starts a QProcess
// child with clone(CLONE_VM | CLONE_VFORK); ThreadSanitizer's clone handler
// then runs its after-fork reset inside the child, in memory it shares with
// the parent, and the parent loses track of its locks and threads (false
// races, or "starting new threads after multi-threaded fork"). Without those
// two flags the child is an ordinary fork that goes on to exec, as Qt does
// where it cannot use them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*clone_fn)(int (*)(void*), void*, int, void*, ...);

int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
  va_list rest;
  va_start(rest, arg);
  pid_t* parent_tid = va_arg(rest, pid_t*);
  void* tls = va_arg(rest, void*);
  pid_t* child_tid = va_arg(rest, pid_t*);
  va_end(rest);
  static clone_fn next;
  if (!next) next = (clone_fn)dlsym(RTLD_NEXT, "clone");
  if ((flags & (CLONE_VM | CLONE_VFORK)) == (CLONE_VM | CLONE_VFORK) && !(flags & CLONE_THREAD))
    flags &= ~(CLONE_VM | CLONE_VFORK);
  return next(fn, stack, flags, arg, parent_tid, tls, child_tid);
}
