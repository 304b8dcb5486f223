#pragma once
#include <algorithm>
#include <thread>
#include <vector>

#include "GridContent.h"

namespace tabulex {

// Splits `rows` into consecutive ranges, one per processor when there are
// enough rows to pay for a thread, and runs work(part, begin, end) for each,
// the last on the calling thread. Results are then joined in part order, so
// the output does not depend on the number of parts.
//
// Data sets may fill a cache on a column's first read (Query decodes a text
// column's dictionary once): `warmUp` reads one cell of every column first,
// on this thread, so that the parts only read.
class RowRanges {
 public:
  static constexpr int kRowsPerPart = 20000;

  explicit RowRanges(int rows) : rows_(rows) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    parts_ = std::clamp(rows / kRowsPerPart, 1, processors);
  }

  int parts() const { return parts_; }
  int begin(int part) const { return static_cast<int>(static_cast<long long>(rows_) * part / parts_); }
  int end(int part) const { return begin(part + 1); }

  static void warmUp(const GridContent& content) {
    if (content.rowCount() == 0) return;
    for (int c = 0; c < content.columnCount(); ++c) (void)content.text(0, c);
  }

  template <typename Work>
  void run(Work work) const {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(parts_ - 1));
    for (int p = 0; p + 1 < parts_; ++p) threads.emplace_back([&work, this, p] { work(p, begin(p), end(p)); });
    work(parts_ - 1, begin(parts_ - 1), end(parts_ - 1));
    for (auto& t : threads) t.join();
  }

 private:
  int rows_;
  int parts_;
};

}  // namespace tabulex
