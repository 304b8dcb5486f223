#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Ast.h"
#include "Column.h"
#include "Value.h"

namespace tabulex::engine::sql {

// An expression with its names resolved to table columns and its type known.
// Predicates (Compare, And, Or, Not, In, IsNull) have type Logical.
struct BoundExpr {
  enum class Kind { Column, Constant, Arith, Negate, Compare, And, Or, Not, In, IsNull };

  Kind kind = Kind::Constant;
  DataType type = DataType::Text;
  AstExpr::Op op = AstExpr::Op::Add;  // Arith and Compare
  bool negated = false;               // In, IsNull
  int table = -1;                     // Column: index among the statement's tables
  int field = -1;                     // Column: the field's index in its table
  const Column* column = nullptr;     // Column
  Value constant;                     // Constant
  std::vector<Value> list;            // In: the constants, of the operand's type
  std::vector<std::unique_ptr<BoundExpr>> operands;
  std::uint64_t tables = 0;           // bit t set: reads table t
  int line = 1;
  int column_ = 1;  // position in the statement, for messages

  bool isPredicate() const {
    return kind == Kind::Compare || kind == Kind::And || kind == Kind::Or || kind == Kind::Not ||
           kind == Kind::In || kind == Kind::IsNull;
  }
  // The highest table index read, -1 for constants.
  int lastTable() const {
    int last = -1;
    for (int t = 0; t < 64; ++t)
      if (tables & (std::uint64_t{1} << t)) last = t;
    return last;
  }
};

}  // namespace tabulex::engine::sql
