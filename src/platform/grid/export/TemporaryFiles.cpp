#include "TemporaryFiles.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace tabulex {

namespace {

// A report writes a handful of files per campus at once; the slots leave
// plenty of room.
constexpr int kSlots = 128;

enum SlotState : int { Free = 0, Filling = 1, Live = 2 };

struct Slot {
  std::atomic<int> state{Free};
  char path[PATH_MAX];
};

Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

}  // namespace

int TemporaryFiles::add(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = Free;
    if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(slots[i].path, path, length + 1);
    slots[i].state.store(Live);
    return i;
  }
  return -1;
}

void TemporaryFiles::forget(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(Free);
}

void TemporaryFiles::unlinkAll() {
  for (Slot& slot : slots) {
    if (slot.state.load() == Live) ::unlink(slot.path);
  }
}

}  // namespace tabulex
