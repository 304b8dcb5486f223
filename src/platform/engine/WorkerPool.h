#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tabulex::engine {

// A few threads (one fewer than the processors) that help whoever runs a
// batch of independent tasks. The caller works on its own batch too and,
// while it waits for the tasks others took, on any batch still open, so
// batches may nest (a table read inside a batch of table reads runs its
// blocks as a batch of its own) without a thread standing idle or stuck.
class WorkerPool {
 public:
  // The pool of the process, started on first use.
  static WorkerPool& shared();

  explicit WorkerPool(unsigned helpers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // How many threads may work at once on one batch (helpers and caller).
  unsigned width() const { return static_cast<unsigned>(helpers_.size()) + 1; }

  // Runs task(0) .. task(count - 1) and returns when all have ended. When
  // tasks throw, the one of the lowest index is rethrown (after all ended),
  // whatever thread ran it first.
  void run(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  struct Batch;
  // Takes and runs one task of an open batch; false when there is none.
  bool runOne(std::unique_lock<std::mutex>& lock);
  // Runs `batch`'s next task with the lock released and records how it ended.
  static void runNext(std::unique_lock<std::mutex>& lock, Batch& batch);
  void helperLoop();

  std::mutex mutex_;
  std::condition_variable wake_;  // a batch opened or a task ended
  std::deque<std::shared_ptr<Batch>> open_;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace tabulex::engine
