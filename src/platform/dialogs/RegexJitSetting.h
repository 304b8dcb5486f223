#pragma once
#include <cstdlib>

namespace tabulex {

// Called first thing in main, before any regular expression is matched.
//
// With MinGW, a thread_local that has a destructor is freed at thread exit before its destructor
// runs. Qt's regular expressions keep such a thread_local for their JIT stack, touched by every
// JIT match: a worker thread (two campuses at once, a save) that matched one crashed as it ended,
// now and then. Without the JIT nothing touches it; our patterns are small, the interpreter is
// quick enough. A value the user set is kept.
inline void turnOffRegexJitWhereThreadsEndBadly() {
#ifdef __MINGW32__
  if (!std::getenv("QT_ENABLE_REGEXP_JIT")) _putenv_s("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

}  // namespace tabulex
