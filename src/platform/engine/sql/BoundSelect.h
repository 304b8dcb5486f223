#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BoundExpr.h"
#include "Table.h"

namespace tabulex::engine::sql {

struct BoundTable {
  std::string reference;  // as written in the statement
  std::string qualifier;  // the name its columns are qualified with
  std::shared_ptr<const Table> table;
};

struct JoinKey {
  std::unique_ptr<BoundExpr> left;   // a column of an earlier table
  std::unique_ptr<BoundExpr> right;  // a column of the joined table
};

struct BoundJoin {
  int table = 0;  // index of the joined table
  bool left = true;
  std::vector<JoinKey> keys;
};

struct BoundOutput {
  std::string name;
  std::unique_ptr<BoundExpr> expr;
};

struct BoundOrder {
  int output = 0;
  bool descending = false;
};

// A statement ready to run: tables opened, names resolved, types checked.
struct BoundSelect {
  std::vector<BoundTable> tables;  // FROM table first, then one per join
  std::vector<BoundJoin> joins;
  // The WHERE condition split at its top-level ANDs, so each part runs as
  // soon as the tables it reads are joined.
  std::vector<std::unique_ptr<BoundExpr>> conditions;
  std::vector<BoundOutput> outputs;
  std::vector<BoundOrder> order;
};

}  // namespace tabulex::engine::sql
