#pragma once
#include <memory>
#include <vector>

#include "BoundSelect.h"
#include "RowSet.h"

namespace tabulex::engine::sql {

class GroupIndex;
class KeyCoder;
class KeyMapCache;

// Joins one more table to the rows so far on equality keys, in O(rows):
// the joined table's rows are grouped by key once (text keys by dictionary
// entry, never by hashing a string per row), and every joined row looks its
// key up. A row with several partners is repeated once per partner, in the
// partners' table order; a left join keeps a row without partner.
class HashJoin {
 public:
  // `rightMask`, when given, leaves out the joined table's rows whose entry is
  // 0; `cache` (optional) keeps text key maps between statements.
  HashJoin(const BoundSelect& select, const BoundJoin& join, KeyMapCache* cache,
           const std::vector<std::uint8_t>* rightMask = nullptr);
  ~HashJoin();

  void apply(RowSet& rows);
  // Keeps only the rows that have at least one partner (a semi-join).
  void keepMatched(RowSet& rows);

 private:
  // The partner group of each joined row, kNone-like UINT32_MAX when none.
  std::vector<std::uint32_t> probe(const RowSet& rows);

  const BoundJoin& join_;
  std::vector<KeyCoder> coders_;
  std::unique_ptr<GroupIndex> index_;
  std::vector<std::uint32_t> groupStart_;
  std::vector<std::uint32_t> groupRows_;
};

}  // namespace tabulex::engine::sql
