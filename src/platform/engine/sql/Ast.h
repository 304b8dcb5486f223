#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tabulex::engine::sql {

// The statement as written, before names are resolved.
struct AstExpr {
  enum class Kind {
    Column,      // [qualifier.]name
    Text,        // "..." constant
    String,      // '...' literal: text, or a date/time when compared with one
    Number,      // 12 or 12.5
    Null,        // NULL
    Unary,       // -x, not x
    Binary,      // arithmetic, comparison, and, or
    In,          // x [not] in (a, b, ...)
    IsNull       // x is [not] null
  };
  enum class Op { Add, Sub, Mul, Div, Neg, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not };

  Kind kind = Kind::Null;
  Op op = Op::Add;
  bool negated = false;          // not in / is not null
  std::string qualifier;         // Column: table name or alias, may be empty
  std::string name;              // Column: field as written; Text/String/Number: the text
  std::vector<std::unique_ptr<AstExpr>> operands;  // In: operands[0] is the tested value
  int line = 1;
  int column = 1;
  int height = 1;  // levels of the tree below and including this node
};

struct AstSelectItem {
  std::unique_ptr<AstExpr> expr;
  std::string alias;  // empty when none
};

struct AstTableRef {
  std::string reference;  // table name or relative path as written
  std::string alias;      // qualifier for its columns (defaults to the table name)
  int line = 1;
  int column = 1;
};

struct AstJoin {
  bool left = true;  // left [outer] join; false: [inner] join
  AstTableRef table;
  std::unique_ptr<AstExpr> on;
};

struct AstOrderItem {
  std::unique_ptr<AstExpr> expr;  // a column name (qualified or not)
  bool descending = false;
};

struct AstSelect {
  std::vector<AstSelectItem> items;
  bool star = false;  // Select *
  AstTableRef from;
  std::vector<AstJoin> joins;
  std::unique_ptr<AstExpr> where;
  std::vector<AstOrderItem> orderBy;
};

}  // namespace tabulex::engine::sql
