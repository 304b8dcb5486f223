#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <QThread>

#include "CampusReport.h"

namespace tabulex::report {

// Campus reports run side by side, each on a thread of its own; the
// thread that starts them collects the results as they end, in the order
// they end. The threads are Qt's own: a campus draws its charts there, and
// Qt's per-thread font caches must be torn down by the thread that made them
// (on Windows, Qt ends the caches of a thread it did not start from another
// thread, which breaks FreeType's per-thread faces).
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
  std::map<int, std::unique_ptr<QThread>> threads_;
  int running_ = 0;
};

}  // namespace tabulex::report
