#include "Evaluator.h"

#include <cmath>

#include "EngineError.h"
#include "ParallelRanges.h"
#include "ResultSet.h"

namespace tabulex::engine::sql {

namespace {
using Kind = BoundExpr::Kind;
using Op = AstExpr::Op;

bool holds(Op op, int cmp) {
  switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    case Op::Ge: return cmp >= 0;
    default: return false;
  }
}

template <typename T>
int order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareValues(const Vector& a, std::size_t i, const Vector& b, std::size_t j) {
  if (a.type == DataType::Text) return order(a.textAt(i), b.textAt(j));
  if (a.type == DataType::Float || b.type == DataType::Float) return order(a.numberAt(i), b.numberAt(j));
  return order(a.intAt(i), b.intAt(j));
}

int compareWithValue(const Vector& a, std::size_t i, const Value& v) {
  if (a.type == DataType::Text) return order(a.textAt(i), std::string_view(v.s));
  if (a.type == DataType::Float || v.type == DataType::Float) {
    const double d = v.type == DataType::Float ? v.f : static_cast<double>(v.i);
    return order(a.numberAt(i), d);
  }
  return order(a.intAt(i), v.i);
}

Vector sized(DataType type, std::size_t n) {
  Vector v;
  v.type = type;
  v.resize(n);
  return v;
}
}  // namespace

Vector Evaluator::value(const BoundExpr& e) const {
  switch (e.kind) {
    case Kind::Column: return column(e);
    case Kind::Constant: return constant(e);
    case Kind::Arith: return arith(e);
    case Kind::Negate: return negate(e);
    default: {
      const auto t = truth(e);
      Vector v = sized(DataType::Logical, t.size());
      for (std::size_t i = 0; i < t.size(); ++i) {
        v.nulls[i] = t[i] == kUnknown;
        v.ints[i] = t[i] == kTrue;
      }
      return v;
    }
  }
}

Vector Evaluator::column(const BoundExpr& e) const {
  const std::size_t n = rows_.count;
  Vector v = sized(e.type, n);
  const Column& c = *e.column;
  const std::vector<std::uint32_t>& map = rows_.rows[static_cast<std::size_t>(e.table)];
  parallelRanges(n, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t r = map[i];
      if (r == ResultColumn::kNoRow || c.isNull(r)) {
        v.nulls[i] = 1;
        continue;
      }
      if (e.type == DataType::Text) v.texts[i] = c.textAt(r);
      else if (e.type == DataType::Float) v.floats[i] = c.floatAt(r);
      else v.ints[i] = c.intAt(r);
    }
  });
  return v;
}

Vector Evaluator::constant(const BoundExpr& e) const {
  Vector v = sized(e.type, 1);
  v.scalar = true;
  v.nulls[0] = e.constant.null;
  if (!e.constant.null) {
    if (e.type == DataType::Text) v.texts[0] = e.constant.s;
    else if (e.type == DataType::Float) v.floats[0] = e.constant.type == DataType::Float ? e.constant.f : static_cast<double>(e.constant.i);
    else v.ints[0] = e.constant.i;
  }
  return v;
}

Vector Evaluator::arith(const BoundExpr& e) const {
  const Vector a = value(*e.operands[0]);
  const Vector b = value(*e.operands[1]);
  const std::size_t n = a.scalar && b.scalar ? 1 : rows_.count;
  Vector v = sized(e.type, n);
  v.scalar = a.scalar && b.scalar;
  // Nothing in a row's arithmetic allocates or reads another row: in ranges.
  parallelRanges(n, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    if (a.isNull(i) || b.isNull(i)) {
      v.nulls[i] = 1;
      continue;
    }
    if (e.type == DataType::Float) {
      const double x = a.numberAt(i);
      const double y = b.numberAt(i);
      double r = 0;
      switch (e.op) {
        case Op::Add: r = x + y; break;
        case Op::Sub: r = x - y; break;
        case Op::Mul: r = x * y; break;
        default:
          if (y == 0) {  // no value for a division by zero
            v.nulls[i] = 1;
            continue;
          }
          r = x / y;
      }
      v.floats[i] = r;
      continue;
    }
    // Whole numbers and dates (a date is a day number, so date - date is days).
    const std::int64_t x = a.intAt(i);
    const std::int64_t y = b.intAt(i);
    std::int64_t r = 0;
    bool overflow = false;
    switch (e.op) {
      case Op::Add: overflow = __builtin_add_overflow(x, y, &r); break;
      case Op::Sub: overflow = __builtin_sub_overflow(x, y, &r); break;
      default: overflow = __builtin_mul_overflow(x, y, &r); break;
    }
    if (overflow || (e.type == DataType::Date && !dateInRange(r))) v.nulls[i] = 1;
    else v.ints[i] = r;
  }
  });
  return v;
}

Vector Evaluator::negate(const BoundExpr& e) const {
  Vector v = value(*e.operands[0]);
  const std::size_t n = v.scalar ? 1 : rows_.count;
  for (std::size_t i = 0; i < n; ++i) {
    if (v.nulls[i]) continue;
    if (v.type == DataType::Float) v.floats[i] = -v.floats[i];
    else if (v.ints[i] == INT64_MIN) v.nulls[i] = 1;
    else v.ints[i] = -v.ints[i];
  }
  return v;
}

bool Evaluator::byDictionary(const BoundExpr& e, std::vector<std::uint8_t>& out) const {
  const BoundExpr* col = nullptr;
  if (e.kind == Kind::In) {
    col = e.operands[0].get();
  } else if (e.kind == Kind::Compare) {
    const BoundExpr& a = *e.operands[0];
    const BoundExpr& b = *e.operands[1];
    if (a.kind == Kind::Column && b.kind == Kind::Constant) col = &a;
    else if (b.kind == Kind::Column && a.kind == Kind::Constant) col = &b;
  }
  if (!col || col->kind != Kind::Column || col->type != DataType::Text) return false;
  const Column& c = *col->column;
  const std::vector<std::string>& dict = c.dictionary();
  std::vector<std::uint8_t> perCode(dict.size());
  if (e.kind == Kind::In) {
    bool listHasNull = false;
    for (const Value& v : e.list) listHasNull = listHasNull || v.null;
    for (std::size_t k = 0; k < dict.size(); ++k) {
      bool found = false;
      for (const Value& v : e.list) found = found || (!v.null && v.s == dict[k]);
      std::uint8_t t = found ? kTrue : (listHasNull ? kUnknown : kFalse);
      if (e.negated && t != kUnknown) t = t == kTrue ? kFalse : kTrue;
      perCode[k] = t;
    }
  } else {
    const bool columnFirst = e.operands[0].get() == col;
    const BoundExpr& k = columnFirst ? *e.operands[1] : *e.operands[0];
    if (k.constant.null) {
      out.assign(rows_.count, kUnknown);
      return true;
    }
    for (std::size_t i = 0; i < dict.size(); ++i) {
      int cmp = order(std::string_view(dict[i]), std::string_view(k.constant.s));
      if (!columnFirst) cmp = -cmp;
      perCode[i] = holds(e.op, cmp) ? kTrue : kFalse;
    }
  }
  const std::vector<std::uint32_t>& map = rows_.rows[static_cast<std::size_t>(col->table)];
  out.resize(rows_.count);
  parallelRanges(rows_.count, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t r = map[i];
      out[i] = (r == ResultColumn::kNoRow || c.isNull(r)) ? std::uint8_t{kUnknown} : perCode[c.codeAt(r)];
    }
  });
  return true;
}

std::vector<std::uint8_t> Evaluator::compare(const BoundExpr& e) const {
  std::vector<std::uint8_t> out;
  if (byDictionary(e, out)) return out;
  const Vector a = value(*e.operands[0]);
  const Vector b = value(*e.operands[1]);
  out.resize(rows_.count);
  for (std::size_t i = 0; i < rows_.count; ++i) {
    if (a.isNull(i) || b.isNull(i)) out[i] = kUnknown;
    else out[i] = holds(e.op, compareValues(a, i, b, i)) ? kTrue : kFalse;
  }
  return out;
}

std::vector<std::uint8_t> Evaluator::in(const BoundExpr& e) const {
  std::vector<std::uint8_t> out;
  if (byDictionary(e, out)) return out;
  const Vector a = value(*e.operands[0]);
  bool listHasNull = false;
  for (const Value& v : e.list) listHasNull = listHasNull || v.null;
  out.resize(rows_.count);
  for (std::size_t i = 0; i < rows_.count; ++i) {
    if (a.isNull(i)) {
      out[i] = kUnknown;
      continue;
    }
    bool found = false;
    for (const Value& v : e.list) found = found || (!v.null && compareWithValue(a, i, v) == 0);
    std::uint8_t t = found ? kTrue : (listHasNull ? kUnknown : kFalse);
    if (e.negated && t != kUnknown) t = t == kTrue ? kFalse : kTrue;
    out[i] = t;
  }
  return out;
}

std::vector<std::uint8_t> Evaluator::truth(const BoundExpr& e) const {
  switch (e.kind) {
    case Kind::Compare: return compare(e);
    case Kind::In: return in(e);
    case Kind::IsNull: {
      const Vector v = value(*e.operands[0]);
      std::vector<std::uint8_t> out(rows_.count);
      for (std::size_t i = 0; i < rows_.count; ++i) out[i] = (v.isNull(i) != e.negated) ? kTrue : kFalse;
      return out;
    }
    case Kind::Not: {
      auto out = truth(*e.operands[0]);
      for (auto& t : out)
        if (t != kUnknown) t = t == kTrue ? kFalse : kTrue;
      return out;
    }
    case Kind::And:
    case Kind::Or: {
      auto a = truth(*e.operands[0]);
      const auto b = truth(*e.operands[1]);
      const std::uint8_t dominant = e.kind == Kind::And ? kFalse : kTrue;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == dominant || b[i] == dominant) a[i] = dominant;
        else if (a[i] == kUnknown || b[i] == kUnknown) a[i] = kUnknown;
      }
      return a;
    }
    default: {
      // A logical value used as a condition.
      const Vector v = value(e);
      std::vector<std::uint8_t> out(rows_.count);
      for (std::size_t i = 0; i < rows_.count; ++i) out[i] = v.isNull(i) ? kUnknown : (v.intAt(i) ? kTrue : kFalse);
      return out;
    }
  }
}

}  // namespace tabulex::engine::sql
