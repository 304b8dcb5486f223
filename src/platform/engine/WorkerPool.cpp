#include "WorkerPool.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace tabulex::engine {

struct WorkerPool::Batch {
  const std::function<void(std::size_t)>* task = nullptr;
  std::size_t count = 0;
  std::size_t next = 0;   // the next task to hand out
  std::size_t ended = 0;  // tasks that have returned or thrown
  std::size_t failedAt = 0;
  std::exception_ptr error;
};

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(std::max(1u, std::thread::hardware_concurrency()) - 1);
  return pool;
}

WorkerPool::WorkerPool(unsigned helpers) {
  try {
    for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { helperLoop(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the callers do the rest of the work.
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

bool WorkerPool::runOne(std::unique_lock<std::mutex>& lock) {
  // Drop batches whose tasks have all been handed out.
  while (!open_.empty() && open_.front()->next == open_.front()->count) open_.pop_front();
  if (open_.empty()) return false;
  const std::shared_ptr<Batch> batch = open_.front();
  runNext(lock, *batch);
  if (batch->ended == batch->count) wake_.notify_all();
  return true;
}

void WorkerPool::runNext(std::unique_lock<std::mutex>& lock, Batch& batch) {
  const std::size_t index = batch.next++;
  lock.unlock();
  std::exception_ptr error;
  try {
    (*batch.task)(index);
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  // The lowest-numbered failure is the one rethrown, whatever order the tasks ended in.
  if (error && (!batch.error || index < batch.failedAt)) {
    batch.error = error;
    batch.failedAt = index;
  }
  ++batch.ended;
}

void WorkerPool::helperLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!runOne(lock)) wake_.wait(lock);
  }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  if (count == 1 || helpers_.empty()) {
    // Nothing to share: run in order here.
    std::exception_ptr first;
    for (std::size_t i = 0; i < count; ++i) {
      try {
        task(i);
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    if (first) std::rethrow_exception(first);
    return;
  }
  auto batch = std::make_shared<Batch>();
  batch->task = &task;
  batch->count = count;
  std::unique_lock<std::mutex> lock(mutex_);
  open_.push_back(batch);
  wake_.notify_all();
  // This batch first, then any other open one, until every task of this one ended.
  while (batch->ended < batch->count) {
    if (batch->next < batch->count) {
      runNext(lock, *batch);
      continue;
    }
    if (!runOne(lock)) wake_.wait(lock, [&] { return batch->ended == batch->count || !open_.empty(); });
  }
  if (batch->error) std::rethrow_exception(batch->error);
}

}  // namespace tabulex::engine
