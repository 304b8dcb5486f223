#include "Binder.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <optional>

#include "DateLiteral.h"
#include "WorkerPool.h"
#include "EngineError.h"
#include "Token.h"

namespace tabulex::engine::sql {

namespace {
constexpr int kMaxTables = 64;  // tables read by an expression are kept in a 64-bit mask

using Kind = BoundExpr::Kind;
using Op = AstExpr::Op;

std::string at(const AstExpr& e) { return positionText(e.line, e.column); }

std::string columnText(const AstExpr& e) {
  return e.qualifier.empty() ? e.name : e.qualifier + "." + e.name;
}

std::unique_ptr<BoundExpr> node(Kind kind, DataType type, const AstExpr& e) {
  auto b = std::make_unique<BoundExpr>();
  b->kind = kind;
  b->type = type;
  b->line = e.line;
  b->column_ = e.column;
  return b;
}

// A node over two operands: its tables are theirs.
std::unique_ptr<BoundExpr> binary(Kind kind, DataType type, const AstExpr& e, std::unique_ptr<BoundExpr> l,
                                  std::unique_ptr<BoundExpr> r) {
  auto b = node(kind, type, e);
  b->op = e.op;
  b->tables = l->tables | r->tables;
  b->operands.push_back(std::move(l));
  b->operands.push_back(std::move(r));
  return b;
}

bool isTextConstant(const BoundExpr& b) { return b.kind == Kind::Constant && b.type == DataType::Text && !b.constant.null; }
bool isNullConstant(const BoundExpr& b) { return b.kind == Kind::Constant && b.constant.null; }

std::optional<Value> numberValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  if (text.find_first_of(".eE") == std::string::npos) {
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (errno == 0 && *end == '\0') return Value::integer(DataType::Integer, v);
  }
  errno = 0;
  const double d = std::strtod(begin, &end);
  if (errno == 0 && *end == '\0' && end != begin) return Value::real(d);
  return std::nullopt;
}

std::string typeName(DataType t) { return dataTypeName(t); }
}  // namespace

Binder::Binder(Catalog& catalog, std::string folder, std::vector<std::string> passwords)
    : catalog_(catalog), folder_(std::move(folder)), passwords_(std::move(passwords)) {}

std::string Binder::qualifierOf(const std::string& reference) {
  std::string name = reference;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

void Binder::addTable(const AstTableRef& ref) {
  if (static_cast<int>(result_.tables.size()) >= kMaxTables)
    throw EngineError("Demasiadas tablas en la consulta" + positionText(ref.line, ref.column));
  BoundTable t;
  t.reference = ref.reference;
  t.qualifier = ref.alias.empty() ? qualifierOf(ref.reference) : ref.alias;
  for (const BoundTable& other : result_.tables) {
    if (equalsNoCase(other.qualifier, t.qualifier))
      throw EngineError("La tabla '" + t.qualifier + "' aparece dos veces; use un alias" +
                        positionText(ref.line, ref.column));
  }
  // Paths are relative to the folder: a leading separator (an empty
  // sub-folder name, as in "\Municipios") names the folder itself.
  std::string relative = ref.reference;
  const std::size_t start = relative.find_first_not_of("\\/");
  relative = start == std::string::npos ? std::string() : relative.substr(start);
  if (relative.empty()) throw EngineError("Nombre de tabla vacío" + positionText(ref.line, ref.column));
  const std::size_t index = result_.tables.size();
  if (index == tables_.size()) {
    tables_.push_back(catalog_.describe(folder_, relative, passwords_));
    if (!tables_.back()) throw EngineError("No se pudo abrir la tabla '" + ref.reference + "'");
    used_.emplace_back(tables_.back()->fields.size(), false);
  }
  t.table = tables_[index];
  result_.tables.push_back(std::move(t));
}

const Column* Binder::columnOf(int t, int field) {
  const auto ti = static_cast<std::size_t>(t);
  const auto f = static_cast<std::size_t>(field);
  const Table& table = *result_.tables[ti].table;
  if (!columnsRead_) {
    if (f < used_[ti].size()) used_[ti][f] = true;
    return f < table.columns.size() && table.columns.loaded(f) ? &table.columns[f] : nullptr;
  }
  if (f >= table.columns.size() || !table.columns.loaded(f))
    throw EngineError("La tabla " + table.path +
                      " se está escribiendo en este momento (cambió mientras se leía); vuelva a intentarlo en unos segundos");
  return &table.columns[f];
}

void Binder::loadTables() {
  // A table named twice (under two aliases) is read once, for both.
  std::vector<std::size_t> first(tables_.size());
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    first[i] = i;
    for (std::size_t j = 0; j < i; ++j) {
      if (tables_[j]->path != tables_[i]->path) continue;
      first[i] = j;
      for (std::size_t f = 0; f < used_[i].size() && f < used_[j].size(); ++f) used_[j][f] = used_[j][f] || used_[i][f];
      break;
    }
  }
  std::vector<std::shared_ptr<const Table>> loaded(tables_.size());
  std::vector<std::exception_ptr> errors(tables_.size());
  WorkerPool& pool = WorkerPool::shared();
  // The statement's first table (the driving one, usually the largest) starts first.
  pool.run(tables_.size(), [&](std::size_t i) {
    if (first[i] != i) return;
    try {
      loaded[i] = catalog_.load(tables_[i], passwords_, used_[i], &pool);
    } catch (...) {
      errors[i] = std::current_exception();
    }
  });
  // Errors come out in the statement's order, whichever read ended first.
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (errors[i]) std::rethrow_exception(errors[i]);
  for (std::size_t i = 0; i < tables_.size(); ++i) tables_[i] = loaded[first[i]];
}

BoundSelect Binder::bind(const AstSelect& select) {
  tables_.clear();
  used_.clear();
  columnsRead_ = false;
  bindPass(select);
  loadTables();
  columnsRead_ = true;
  return bindPass(select);
}

BoundSelect Binder::bindPass(const AstSelect& select) {
  result_ = BoundSelect();
  addTable(select.from);
  for (const AstJoin& join : select.joins) {
    addTable(join.table);
    bindJoin(join, static_cast<int>(result_.tables.size()) - 1);
  }
  if (select.where) {
    auto condition = bindCondition(*select.where, static_cast<int>(result_.tables.size()));
    // Split the top-level ANDs.
    std::vector<std::unique_ptr<BoundExpr>> pending;
    pending.push_back(std::move(condition));
    while (!pending.empty()) {
      auto c = std::move(pending.back());
      pending.pop_back();
      if (c->kind == Kind::And) {
        pending.push_back(std::move(c->operands[1]));
        pending.push_back(std::move(c->operands[0]));
      } else {
        result_.conditions.push_back(std::move(c));
      }
    }
  }
  bindOutputs(select);
  bindOrder(select);
  return std::move(result_);
}

void Binder::bindJoin(const AstJoin& join, int joinedTable) {
  BoundJoin bound;
  bound.table = joinedTable;
  bound.left = join.left;
  collectJoinKeys(*join.on, joinedTable, bound);
  result_.joins.push_back(std::move(bound));
}

void Binder::collectJoinKeys(const AstExpr& e, int joinedTable, BoundJoin& out) {
  if (e.kind == AstExpr::Kind::Binary && e.op == Op::And) {
    collectJoinKeys(*e.operands[0], joinedTable, out);
    collectJoinKeys(*e.operands[1], joinedTable, out);
    return;
  }
  const BoundTable& joined = result_.tables[static_cast<std::size_t>(joinedTable)];
  if (e.kind != AstExpr::Kind::Binary || e.op != Op::Eq || e.operands[0]->kind != AstExpr::Kind::Column ||
      e.operands[1]->kind != AstExpr::Kind::Column) {
    throw EngineError("La condición 'on' de '" + joined.reference +
                      "' solo admite igualdades entre campos unidas con 'and'" + at(e));
  }
  auto a = bindColumn(*e.operands[0], joinedTable + 1);
  auto b = bindColumn(*e.operands[1], joinedTable + 1);
  if (a->table == joinedTable && b->table != joinedTable) {
    std::swap(a, b);
  }
  if (b->table != joinedTable || a->table == joinedTable) {
    throw EngineError("La condición 'on' de '" + joined.reference +
                      "' debe igualar un campo de esa tabla con uno de una tabla anterior" + at(e));
  }
  const bool compatible = a->type == b->type || (isNumeric(a->type) && isNumeric(b->type));
  if (!compatible) {
    throw EngineError("Tipos incompatibles en la unión: " + columnText(*e.operands[0]) + " (" + typeName(a->type) +
                      ") y " + columnText(*e.operands[1]) + " (" + typeName(b->type) + ")" + at(e));
  }
  out.keys.push_back(JoinKey{std::move(a), std::move(b)});
}

std::unique_ptr<BoundExpr> Binder::bindColumn(const AstExpr& e, int visibleTables) {
  int found = -1;
  int field = -1;
  if (!e.qualifier.empty()) {
    for (int t = 0; t < visibleTables; ++t) {
      if (equalsNoCase(result_.tables[static_cast<std::size_t>(t)].qualifier, e.qualifier)) {
        found = t;
        break;
      }
    }
    if (found < 0) {
      throw EngineError("No se reconoce la tabla '" + e.qualifier + "' del campo " + columnText(e) + at(e));
    }
    field = result_.tables[static_cast<std::size_t>(found)].table->fieldIndex(e.name);
    if (field < 0) {
      throw EngineError("El campo '" + e.name + "' no existe en la tabla '" +
                        result_.tables[static_cast<std::size_t>(found)].reference + "'" + at(e));
    }
  } else {
    for (int t = 0; t < visibleTables; ++t) {
      const int f = result_.tables[static_cast<std::size_t>(t)].table->fieldIndex(e.name);
      if (f < 0) continue;
      if (found >= 0) {
        throw EngineError("El campo '" + e.name + "' es ambiguo: está en '" +
                          result_.tables[static_cast<std::size_t>(found)].reference + "' y en '" +
                          result_.tables[static_cast<std::size_t>(t)].reference + "'" + at(e));
      }
      found = t;
      field = f;
    }
    if (found < 0) throw EngineError("El campo '" + e.name + "' no existe en ninguna tabla de la consulta" + at(e));
  }
  const Table& table = *result_.tables[static_cast<std::size_t>(found)].table;
  auto b = node(Kind::Column, table.fields[static_cast<std::size_t>(field)].type, e);
  b->table = found;
  b->field = field;
  b->column = columnOf(found, field);
  b->tables = std::uint64_t{1} << found;
  return b;
}

std::unique_ptr<BoundExpr> Binder::bindConstant(const AstExpr& e) {
  switch (e.kind) {
    case AstExpr::Kind::Text:
    case AstExpr::Kind::String: {
      auto b = node(Kind::Constant, DataType::Text, e);
      b->constant = Value::text(e.name);
      return b;
    }
    case AstExpr::Kind::Number: {
      const auto v = numberValue(e.name);
      if (!v) throw EngineError("Número no válido '" + e.name + "'" + at(e));
      auto b = node(Kind::Constant, v->type, e);
      b->constant = *v;
      return b;
    }
    default: {
      auto b = node(Kind::Constant, DataType::Text, e);
      b->constant = Value::nullOf(DataType::Text);
      return b;
    }
  }
}

void Binder::coerceConstant(BoundExpr& c, DataType target) {
  if (c.type == target) return;
  if (c.constant.null) {
    c.type = target;
    c.constant.type = target;
    return;
  }
  const std::string text = c.constant.s;
  const std::string where = positionText(c.line, c.column_);
  if (c.type == DataType::Integer && target == DataType::Float) {
    c.constant = Value::real(static_cast<double>(c.constant.i));
    c.type = target;
    return;
  }
  if (c.type != DataType::Text) {
    throw EngineError("Tipos incompatibles: " + typeName(c.type) + " y " + typeName(target) + where);
  }
  std::optional<std::int64_t> v;
  switch (target) {
    case DataType::Date:
      v = parseDateLiteral(text);
      if (!v) throw EngineError("Fecha no válida '" + text + "'" + where);
      break;
    case DataType::Timestamp:
      v = parseTimestampLiteral(text);
      if (!v) throw EngineError("Fecha y hora no válida '" + text + "'" + where);
      break;
    case DataType::Time:
      v = parseTimeLiteral(text);
      if (!v) throw EngineError("Hora no válida '" + text + "'" + where);
      break;
    case DataType::Logical:
      if (equalsNoCase(text, "true") || equalsNoCase(text, "verdadero")) v = 1;
      else if (equalsNoCase(text, "false") || equalsNoCase(text, "falso")) v = 0;
      else throw EngineError("Valor lógico no válido '" + text + "'" + where);
      break;
    case DataType::Integer:
    case DataType::Float: {
      const auto n = numberValue(text);
      if (!n) throw EngineError("Número no válido '" + text + "'" + where);
      c.constant = *n;
      c.type = n->type;
      if (target == DataType::Float) coerceConstant(c, DataType::Float);
      return;
    }
    case DataType::Text: return;
  }
  c.constant = Value::integer(target, *v);
  c.type = target;
}

void Binder::unify(BoundExpr& a, BoundExpr& b, const char* what, const AstExpr& e) {
  if (a.type == b.type) return;
  if (isNumeric(a.type) && isNumeric(b.type)) return;
  if (isNullConstant(a)) { coerceConstant(a, b.type); return; }
  if (isNullConstant(b)) { coerceConstant(b, a.type); return; }
  if (isTextConstant(a) && b.type != DataType::Text) { coerceConstant(a, b.type); return; }
  if (isTextConstant(b) && a.type != DataType::Text) { coerceConstant(b, a.type); return; }
  throw EngineError(std::string("Tipos incompatibles en ") + what + ": " + typeName(a.type) + " y " +
                    typeName(b.type) + at(e));
}

std::unique_ptr<BoundExpr> Binder::bindArith(const AstExpr& e, int visibleTables) {
  auto l = bindExpr(*e.operands[0], visibleTables);
  auto r = bindExpr(*e.operands[1], visibleTables);
  // A text constant next to a date (or number) takes its type.
  auto adopt = [&](BoundExpr& c, const BoundExpr& other) {
    if ((isTextConstant(c) || isNullConstant(c)) && other.type != DataType::Text) coerceConstant(c, other.type);
  };
  adopt(*l, *r);
  adopt(*r, *l);
  if (isNullConstant(*l) && isNullConstant(*r)) {
    coerceConstant(*l, DataType::Integer);
    coerceConstant(*r, DataType::Integer);
  }
  const DataType lt = l->type;
  const DataType rt = r->type;
  std::optional<DataType> type;
  const bool numeric = isNumeric(lt) && isNumeric(rt);
  const DataType numericType = lt == DataType::Integer && rt == DataType::Integer ? DataType::Integer : DataType::Float;
  switch (e.op) {
    case Op::Add:
      if (numeric) type = numericType;
      else if (lt == DataType::Date && rt == DataType::Integer) type = DataType::Date;
      else if (lt == DataType::Integer && rt == DataType::Date) type = DataType::Date;
      break;
    case Op::Sub:
      if (numeric) type = numericType;
      else if (lt == DataType::Date && rt == DataType::Date) type = DataType::Integer;
      else if (lt == DataType::Date && rt == DataType::Integer) type = DataType::Date;
      break;
    case Op::Mul:
      if (numeric) type = numericType;
      break;
    case Op::Div:
      if (numeric) type = DataType::Float;
      break;
    default: break;
  }
  if (!type) {
    static const char* const kOps[] = {"+", "-", "*", "/"};
    throw EngineError(std::string("No se puede aplicar '") + kOps[static_cast<int>(e.op)] + "' a " + typeName(lt) +
                      " y " + typeName(rt) + at(e));
  }
  return binary(Kind::Arith, *type, e, std::move(l), std::move(r));
}

std::unique_ptr<BoundExpr> Binder::bindCompare(const AstExpr& e, int visibleTables) {
  auto l = bindExpr(*e.operands[0], visibleTables);
  auto r = bindExpr(*e.operands[1], visibleTables);
  if (l->isPredicate() || r->isPredicate())
    throw EngineError("No se puede comparar el resultado de una condición" + at(e));
  unify(*l, *r, "la comparación", e);
  return binary(Kind::Compare, DataType::Logical, e, std::move(l), std::move(r));
}

std::unique_ptr<BoundExpr> Binder::bindIn(const AstExpr& e, int visibleTables) {
  auto operand = bindExpr(*e.operands[0], visibleTables);
  if (operand->isPredicate()) throw EngineError("'in' no se aplica a una condición" + at(e));
  auto b = node(Kind::In, DataType::Logical, e);
  b->negated = e.negated;
  for (std::size_t i = 1; i < e.operands.size(); ++i) {
    const AstExpr& item = *e.operands[i];
    std::unique_ptr<BoundExpr> c;
    if (item.kind == AstExpr::Kind::Unary && item.op == Op::Neg && item.operands[0]->kind == AstExpr::Kind::Number) {
      c = bindConstant(*item.operands[0]);
      if (c->type == DataType::Integer) c->constant.i = -c->constant.i;
      else c->constant.f = -c->constant.f;
    } else if (item.kind == AstExpr::Kind::Text || item.kind == AstExpr::Kind::String ||
               item.kind == AstExpr::Kind::Number || item.kind == AstExpr::Kind::Null) {
      c = bindConstant(item);
    } else {
      throw EngineError("La lista de 'in' solo admite constantes" + at(item));
    }
    unify(*operand, *c, "la lista de 'in'", item);
    b->list.push_back(c->constant);
  }
  b->tables = operand->tables;
  b->operands.push_back(std::move(operand));
  return b;
}

std::unique_ptr<BoundExpr> Binder::bindCondition(const AstExpr& e, int visibleTables) {
  auto b = bindExpr(e, visibleTables);
  if (b->isPredicate()) return b;
  if (b->type == DataType::Logical) {
    // A logical field alone is the condition "field = true".
    auto truth = node(Kind::Constant, DataType::Logical, e);
    truth->constant = Value::integer(DataType::Logical, 1);
    auto cmp = node(Kind::Compare, DataType::Logical, e);
    cmp->op = Op::Eq;
    cmp->tables = b->tables;
    cmp->operands.push_back(std::move(b));
    cmp->operands.push_back(std::move(truth));
    return cmp;
  }
  throw EngineError("Se esperaba una condición" + at(e));
}

std::unique_ptr<BoundExpr> Binder::bindExpr(const AstExpr& e, int visibleTables) {
  switch (e.kind) {
    case AstExpr::Kind::Column: return bindColumn(e, visibleTables);
    case AstExpr::Kind::Text:
    case AstExpr::Kind::String:
    case AstExpr::Kind::Number:
    case AstExpr::Kind::Null: return bindConstant(e);
    case AstExpr::Kind::In: return bindIn(e, visibleTables);
    case AstExpr::Kind::IsNull: {
      auto operand = bindExpr(*e.operands[0], visibleTables);
      auto b = node(Kind::IsNull, DataType::Logical, e);
      b->negated = e.negated;
      b->tables = operand->tables;
      b->operands.push_back(std::move(operand));
      return b;
    }
    case AstExpr::Kind::Unary: {
      if (e.op == Op::Not) {
        auto operand = bindCondition(*e.operands[0], visibleTables);
        auto b = node(Kind::Not, DataType::Logical, e);
        b->tables = operand->tables;
        b->operands.push_back(std::move(operand));
        return b;
      }
      auto operand = bindExpr(*e.operands[0], visibleTables);
      if (isTextConstant(*operand)) coerceConstant(*operand, DataType::Float);
      if (isNullConstant(*operand)) coerceConstant(*operand, DataType::Integer);
      if (!isNumeric(operand->type))
        throw EngineError("No se puede cambiar el signo de un valor de tipo " + typeName(operand->type) + at(e));
      auto b = node(Kind::Negate, operand->type, e);
      b->tables = operand->tables;
      b->operands.push_back(std::move(operand));
      return b;
    }
    case AstExpr::Kind::Binary:
      switch (e.op) {
        case Op::And:
        case Op::Or: {
          auto l = bindCondition(*e.operands[0], visibleTables);
          auto r = bindCondition(*e.operands[1], visibleTables);
          return binary(e.op == Op::And ? Kind::And : Kind::Or, DataType::Logical, e, std::move(l), std::move(r));
        }
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div: return bindArith(e, visibleTables);
        default: return bindCompare(e, visibleTables);
      }
  }
  throw EngineError("Expresión no admitida" + at(e));
}

// Output columns are named as written (the field without its table, or the
// alias); a name may repeat, and readers that look one up take the first.
void Binder::bindOutputs(const AstSelect& select) {
  const int all = static_cast<int>(result_.tables.size());
  if (select.star) {
    for (int t = 0; t < all; ++t) {
      const Table& table = *result_.tables[static_cast<std::size_t>(t)].table;
      for (std::size_t f = 0; f < table.fields.size(); ++f) {
        auto b = std::make_unique<BoundExpr>();
        b->kind = Kind::Column;
        b->type = table.fields[f].type;
        b->table = t;
        b->field = static_cast<int>(f);
        b->column = columnOf(t, static_cast<int>(f));
        b->tables = std::uint64_t{1} << t;
        result_.outputs.push_back(BoundOutput{table.fields[f].name, std::move(b)});
      }
    }
    return;
  }
  for (std::size_t i = 0; i < select.items.size(); ++i) {
    const AstSelectItem& item = select.items[i];
    auto b = bindExpr(*item.expr, all);
    std::string name = item.alias;
    if (name.empty()) {
      name = item.expr->kind == AstExpr::Kind::Column ? item.expr->name : "Columna" + std::to_string(i + 1);
    }
    result_.outputs.push_back(BoundOutput{std::move(name), std::move(b)});
  }
}

void Binder::bindOrder(const AstSelect& select) {
  for (const AstOrderItem& item : select.orderBy) {
    const AstExpr& e = *item.expr;
    int found = -1;
    if (e.qualifier.empty()) {
      for (std::size_t o = 0; o < result_.outputs.size() && found < 0; ++o)
        if (equalsNoCase(result_.outputs[o].name, e.name)) found = static_cast<int>(o);
    } else {
      // A qualified name picks the output that shows that very field.
      auto column = bindColumn(e, static_cast<int>(result_.tables.size()));
      for (std::size_t o = 0; o < result_.outputs.size() && found < 0; ++o) {
        const BoundExpr& out = *result_.outputs[o].expr;
        if (out.kind == Kind::Column && out.table == column->table && out.field == column->field)
          found = static_cast<int>(o);
      }
    }
    if (found < 0) {
      throw EngineError("La columna '" + columnText(e) + "' de 'order by' no está en la lista de selección" + at(e));
    }
    result_.order.push_back(BoundOrder{found, item.descending});
  }
}

}  // namespace tabulex::engine::sql
