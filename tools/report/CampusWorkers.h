#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "CampusReport.h"

namespace tabulex::report {

// Campus reports run side by side, each on a thread of its own; the
// thread that starts them collects the results as they end, in the order
// they end.
class CampusWorkers {
 public:
  CampusWorkers() = default;
  ~CampusWorkers();  // waits for the reports still running
  CampusWorkers(const CampusWorkers&) = delete;
  CampusWorkers& operator=(const CampusWorkers&) = delete;

  // Starts `job`, known by `index`.
  void start(int index, std::function<CampusResult()> job);
  int running() const { return running_; }

  // Waits for a started report to end; its index and result. Only while
  // running() > 0.
  std::pair<int, CampusResult> next();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::deque<std::pair<int, CampusResult>> done_;
  std::map<int, std::thread> threads_;
  int running_ = 0;
};

}  // namespace tabulex::report
