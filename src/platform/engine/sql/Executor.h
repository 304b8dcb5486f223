#pragma once
#include <memory>
#include <vector>

#include "BoundSelect.h"
#include "ResultSet.h"
#include "RowSet.h"

namespace tabulex::engine::sql {

class KeyMapCache;

// Runs a bound statement: scan, hash joins, filter, stable sort, projection.
// The result is columnar and late-materialised: plain columns point into the
// source tables through row maps; only computed columns hold their own values.
class Executor {
 public:
  // `keyMaps` (optional) keeps join key maps from one statement to the next.
  explicit Executor(const BoundSelect& select, KeyMapCache* keyMaps = nullptr) : select_(select), keyMaps_(keyMaps) {}
  std::shared_ptr<ResultSet> run() const;

 private:
  // Applies the WHERE parts whose last table is `stage`.
  void filter(RowSet& rows, int stage) const;
  // Drops early the rows that a later join's WHERE parts would reject.
  void prefilter(RowSet& rows, int stage, std::vector<bool>& done) const;
  std::vector<std::uint8_t> conditionTruth(const BoundExpr& condition, const RowSet& rows) const;
  // Takes the row maps out of `rows`.
  std::shared_ptr<ResultSet> project(RowSet& rows) const;

  const BoundSelect& select_;
  KeyMapCache* keyMaps_;
};

}  // namespace tabulex::engine::sql
