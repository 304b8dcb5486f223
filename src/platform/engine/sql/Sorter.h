#pragma once
#include <cstdint>
#include <vector>

#include "BoundSelect.h"
#include "RowSet.h"

namespace tabulex::engine::sql {

// Stable ORDER BY: ties keep the joined order; nulls come first in ascending
// order (last in descending). Texts compare exactly, byte by byte.
class Sorter {
 public:
  explicit Sorter(const BoundSelect& select) : select_(select) {}
  // The joined-row indices in output order.
  std::vector<std::uint32_t> order(const RowSet& rows) const;

 private:
  const BoundSelect& select_;
};

}  // namespace tabulex::engine::sql
