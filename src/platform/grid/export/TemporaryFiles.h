#pragma once

namespace tabulex {

// The temporary files this process is writing right now, kept where a signal
// handler can reach them: an interrupted command-line run removes them before
// it exits, so that no half-written file stays in the user's folder.
class TemporaryFiles {
 public:
  // Remembers `path` (an absolute UTF-8 path) before
  // the file is created. Returns the slot to forget it by, or -1 when the path
  // is too long or every slot is taken (the file is then only removed by the
  // writer itself).
  static int add(const char* path);
  // Forgets the slot (the file was put in place or removed); -1 is ignored.
  static void forget(int slot);
  // Unlinks every remembered file. Async-signal-safe.
  static void unlinkAll();
};

}  // namespace tabulex
