#pragma once
#include <cstdint>
#include <vector>

#include "ParallelRanges.h"
#include "ResultSet.h"

namespace tabulex::engine::sql {

// The joined rows so far, as one row-number vector per table: rows[t][i] is
// the row of table t that joined row i came from, or ResultColumn::kNoRow when
// a left join found no partner. No values are copied.
struct RowSet {
  std::size_t count = 0;
  std::vector<std::vector<std::uint32_t>> rows;

  // Keeps the joined rows whose index is listed, in that order.
  void select(const std::vector<std::uint32_t>& keep) {
    for (auto& column : rows) {
      if (column.empty()) continue;
      std::vector<std::uint32_t> next(keep.size());
      parallelRanges(keep.size(), kParallelMinimum, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) next[i] = column[keep[i]];
      });
      column.swap(next);
    }
    count = keep.size();
  }
};

}  // namespace tabulex::engine::sql
