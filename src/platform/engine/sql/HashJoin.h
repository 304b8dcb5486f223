#pragma once
#include "BoundSelect.h"
#include "RowSet.h"

namespace tabulex::engine::sql {

// Joins one more table to the rows so far on equality keys, in O(rows):
// the joined table's rows are grouped by key once (text keys by dictionary
// entry, never by hashing a string per row), and every joined row looks its
// key up. A row with several partners is repeated once per partner, in the
// partners' table order; a left join keeps a row without partner.
class HashJoin {
 public:
  HashJoin(const BoundJoin& join, const Table& right) : join_(join), right_(right) {}
  void apply(RowSet& rows) const;

 private:
  const BoundJoin& join_;
  const Table& right_;
};

}  // namespace tabulex::engine::sql
