#pragma once
#include <memory>

#include "BoundSelect.h"
#include "ResultSet.h"
#include "RowSet.h"

namespace tabulex::engine::sql {

// Runs a bound statement: scan, hash joins, filter, stable sort, projection.
// The result is columnar and late-materialised: plain columns point into the
// source tables through row maps; only computed columns hold their own values.
class Executor {
 public:
  explicit Executor(const BoundSelect& select) : select_(select) {}
  std::shared_ptr<ResultSet> run() const;

 private:
  // Applies the WHERE parts whose last table is `stage`.
  void filter(RowSet& rows, int stage) const;
  std::vector<std::uint8_t> conditionTruth(const BoundExpr& condition, const RowSet& rows) const;
  std::shared_ptr<ResultSet> project(const RowSet& rows) const;

  const BoundSelect& select_;
};

}  // namespace tabulex::engine::sql
