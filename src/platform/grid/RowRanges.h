#pragma once
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "GridContent.h"
#include "ProcessorShare.h"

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

  explicit RowRanges(int rows, int rowsPerPart = kRowsPerPart) : rows_(rows) {
    parts_ = std::clamp(rows / rowsPerPart, 1, processors());
  }

  // The calling thread's processors (ProcessorShare).
  static int processors() { return ProcessorShare::processors(); }

  int parts() const { return parts_; }
  int begin(int part) const { return static_cast<int>(static_cast<long long>(rows_) * part / parts_); }
  int end(int part) const { return begin(part + 1); }

  static void warmUp(const GridContent& content) {
    if (content.rowCount() == 0) return;
    for (int c = 0; c < content.columnCount(); ++c) (void)content.text(0, c);
  }

  // What a part throws reaches the caller (the first part's error first),
  // after every part has ended.
  template <typename Work>
  void run(Work work) const {
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(parts_));
    const auto guarded = [&](int p) {
      try {
        work(p, begin(p), end(p));
      } catch (...) {
        errors[static_cast<std::size_t>(p)] = std::current_exception();
      }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(parts_ - 1));
    int started = 0;
    try {
      for (; started + 1 < parts_; ++started) threads.emplace_back(guarded, started);
    } catch (const std::system_error&) {
      // No thread to be had: this one does the rest.
    }
    for (int p = started; p < parts_; ++p) guarded(p);
    for (auto& t : threads) t.join();
    for (const auto& e : errors)
      if (e) std::rethrow_exception(e);
  }

 private:
  int rows_;
  int parts_;
};

}  // namespace tabulex
