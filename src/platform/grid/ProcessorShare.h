#pragma once
#include <algorithm>
#include <thread>

namespace tabulex {

// The processors one thread's work may spread over: all of them, unless the
// thread runs beside others that share the machine (tabulex-report writes two
// campuses at once), when each keeps to its part. Within a ProcessorShare's
// scope the calling thread's row ranges and compression pieces in flight are
// bounded by it, and so is the memory they hold; what is written does not
// depend on it.
class ProcessorShare {
 public:
  explicit ProcessorShare(int processors) : previous_(limit_) { limit_ = std::max(1, processors); }
  ~ProcessorShare() { limit_ = previous_; }
  ProcessorShare(const ProcessorShare&) = delete;
  ProcessorShare& operator=(const ProcessorShare&) = delete;

  static int machine() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }
  // The calling thread's share.
  static int processors() { return limit_ > 0 ? std::min(limit_, machine()) : machine(); }

 private:
  static inline thread_local int limit_ = 0;  // 0: no share set
  int previous_;
};

}  // namespace tabulex
