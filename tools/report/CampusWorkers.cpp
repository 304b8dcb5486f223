#include "CampusWorkers.h"

#include <exception>

namespace tabulex::report {

CampusWorkers::~CampusWorkers() {
  for (auto& [index, thread] : threads_) thread->wait();
}

void CampusWorkers::start(int index, std::function<CampusResult()> job) {
  ++running_;
  auto thread = std::unique_ptr<QThread>(QThread::create([this, index, job = std::move(job)] {
    CampusResult result;
    try {
      result = job();
    } catch (const std::exception& e) {  // CampusReport returns its failures: this is a last guard
      result.error = QString::fromUtf8(e.what());
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    done_.emplace_back(index, std::move(result));
    ended_.notify_one();
  }));
  thread->start();
  threads_.emplace(index, std::move(thread));
}

std::pair<int, CampusResult> CampusWorkers::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return !done_.empty(); });
  std::pair<int, CampusResult> result = std::move(done_.front());
  done_.pop_front();
  lock.unlock();
  const auto thread = threads_.find(result.first);
  thread->second->wait();
  threads_.erase(thread);
  --running_;
  return result;
}

}  // namespace tabulex::report
