#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Ast.h"
#include "BoundSelect.h"
#include "Catalog.h"

namespace tabulex::engine::sql {

// Opens the statement's tables through the catalog, resolves every name
// (without regard to case) and checks the types. Throws EngineError naming
// the table path, the field or the position that failed.
//
// A statement is bound twice: first against the tables' headers, which tells
// the fields it reads, then (once the catalog has those columns, the tables
// read side by side) against the columns themselves.
class Binder {
 public:
  Binder(Catalog& catalog, std::string folder, std::vector<std::string> passwords);
  BoundSelect bind(const AstSelect& select);

  // "PL07\AlumnosCursos" -> "AlumnosCursos"; "Municipios.DB" -> "Municipios".
  static std::string qualifierOf(const std::string& reference);

 private:
  BoundSelect bindPass(const AstSelect& select);
  void addTable(const AstTableRef& ref);
  // Reads the columns the first pass found used, each table once.
  void loadTables();
  // The column of `field` in the statement's table `t`, marking it used; null
  // before the columns are read.
  const Column* columnOf(int t, int field);
  std::unique_ptr<BoundExpr> bindExpr(const AstExpr& e, int visibleTables);
  std::unique_ptr<BoundExpr> bindColumn(const AstExpr& e, int visibleTables);
  std::unique_ptr<BoundExpr> bindConstant(const AstExpr& e);
  std::unique_ptr<BoundExpr> bindArith(const AstExpr& e, int visibleTables);
  std::unique_ptr<BoundExpr> bindCompare(const AstExpr& e, int visibleTables);
  std::unique_ptr<BoundExpr> bindIn(const AstExpr& e, int visibleTables);
  std::unique_ptr<BoundExpr> bindCondition(const AstExpr& e, int visibleTables);
  void bindJoin(const AstJoin& join, int joinedTable);
  void collectJoinKeys(const AstExpr& e, int joinedTable, BoundJoin& out);
  void bindOutputs(const AstSelect& select);
  void bindOrder(const AstSelect& select);
  // Turns a text constant into `target` (a date literal into a date, ...).
  void coerceConstant(BoundExpr& constant, DataType target);
  // Makes both sides comparable, coercing a constant side when needed.
  void unify(BoundExpr& a, BoundExpr& b, const char* what, const AstExpr& at);

  Catalog& catalog_;
  std::string folder_;
  std::vector<std::string> passwords_;
  BoundSelect result_;
  // The statement's tables, by position: described, then with columns read.
  std::vector<std::shared_ptr<const Table>> tables_;
  std::vector<std::vector<bool>> used_;  // by position, the fields read
  bool columnsRead_ = false;
};

}  // namespace tabulex::engine::sql
