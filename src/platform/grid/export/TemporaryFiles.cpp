#include "TemporaryFiles.h"

#include <atomic>
#include <cstring>

#include "FileCalls.h"

namespace tabulex {

namespace {

// A report writes a handful of files per campus at once; the slots leave
// plenty of room.
constexpr int kSlots = 128;
// Room for the longest path Linux takes (PATH_MAX), far past the 260 characters of
// Windows without long paths.
constexpr std::size_t kLongestPath = 4096;

enum SlotState : int { Free = 0, Filling = 1, Live = 2 };

struct Slot {
  std::atomic<int> state{Free};
  char path[kLongestPath];
};

Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

}  // namespace

int TemporaryFiles::add(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= kLongestPath) return -1;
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
    if (slot.state.load() == Live) filecalls::removeFromHandler(slot.path);
  }
}

}  // namespace tabulex
