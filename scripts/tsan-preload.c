// Preloaded into every program scripts/tsan.sh runs, for what ThreadSanitizer
// cannot follow in libraries built without it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/types.h>

// Qt starts a QProcess child with clone(CLONE_VM | CLONE_VFORK);
// ThreadSanitizer's clone handler then runs its after-fork reset inside the
// child, in memory it shares with the parent, and the parent loses track of
// its locks and threads (false races, or "starting new threads after
// multi-threaded fork"). Without those two flags the child is an ordinary
// fork that goes on to exec, as Qt does where it cannot use them.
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

// ThreadSanitizer brings its own malloc, so glibc's allocator sets itself up
// only on the first call that reaches it: in tabulex-report, malloc_trim on
// two campus threads at once, which race inside glibc's one-time set-up
// (a crash in mtrim, or "malloc assertion failure in
// __malloc_arena_thread_freeres"). A normal build sets it up at the first
// malloc, before any thread. Done here, at load, with one thread.
__attribute__((constructor)) static void setUpGlibcMalloc(void) { malloc_trim(0); }
