#pragma once
#include <cstdint>
#include <vector>

#include "BoundExpr.h"
#include "RowSet.h"
#include "Vector.h"

namespace tabulex::engine::sql {

// Evaluates bound expressions over every joined row at once, column by column.
// Null follows SQL: arithmetic with null is null, a comparison with null is
// unknown, and only rows whose condition is true are kept by a filter.
class Evaluator {
 public:
  explicit Evaluator(const RowSet& rows) : rows_(rows) {}

  Vector value(const BoundExpr& e) const;
  std::vector<std::uint8_t> truth(const BoundExpr& e) const;  // Truth per row

 private:
  Vector column(const BoundExpr& e) const;
  Vector constant(const BoundExpr& e) const;
  Vector arith(const BoundExpr& e) const;
  Vector negate(const BoundExpr& e) const;
  std::vector<std::uint8_t> compare(const BoundExpr& e) const;
  std::vector<std::uint8_t> in(const BoundExpr& e) const;
  // Conditions on one text field and constants are decided once per
  // dictionary entry, then looked up per row.
  bool byDictionary(const BoundExpr& e, std::vector<std::uint8_t>& out) const;

  const RowSet& rows_;
};

}  // namespace tabulex::engine::sql
