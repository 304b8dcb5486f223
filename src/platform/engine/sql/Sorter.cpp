#include "Sorter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#include "Evaluator.h"

namespace tabulex::engine::sql {

namespace {
// Order-preserving 64-bit ranks: null lowest, then the values. Text ranks come
// from sorting the distinct texts of the column's dictionary once.
std::vector<std::int64_t> ranks(const BoundExpr& e, const RowSet& rows, std::int64_t& lo, std::int64_t& hi) {
  std::vector<std::int64_t> out(rows.count);
  lo = INT64_MAX;
  hi = INT64_MIN;
  auto note = [&](std::int64_t v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  if (e.kind == BoundExpr::Kind::Column && e.type == DataType::Text) {
    const Column& c = *e.column;
    const auto& dict = c.dictionary();
    std::vector<std::uint32_t> codes(dict.size());
    std::iota(codes.begin(), codes.end(), 0u);
    std::sort(codes.begin(), codes.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::string_view(dict[a]) < std::string_view(dict[b]);
    });
    std::vector<std::int64_t> rankOf(dict.size());
    std::int64_t rank = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) {
      if (k > 0 && dict[codes[k]] != dict[codes[k - 1]]) ++rank;
      rankOf[codes[k]] = rank + 1;  // 0 is null
    }
    const auto& map = rows.rows[static_cast<std::size_t>(e.table)];
    for (std::size_t i = 0; i < rows.count; ++i) {
      const std::uint32_t r = map[i];
      out[i] = (r == ResultColumn::kNoRow || c.isNull(r)) ? 0 : rankOf[c.codeAt(r)];
      note(out[i]);
    }
    return out;
  }
  const Vector v = Evaluator(rows).value(e);
  if (v.type == DataType::Text) {
    // Computed texts: rank through a sorted copy of the distinct values.
    std::vector<std::string_view> distinct;
    for (std::size_t i = 0; i < rows.count; ++i)
      if (!v.isNull(i)) distinct.push_back(v.textAt(i));
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (std::size_t i = 0; i < rows.count; ++i) {
      out[i] = v.isNull(i) ? 0
                           : 1 + (std::lower_bound(distinct.begin(), distinct.end(), v.textAt(i)) - distinct.begin());
      note(out[i]);
    }
    return out;
  }
  for (std::size_t i = 0; i < rows.count; ++i) {
    if (v.isNull(i)) {
      out[i] = INT64_MIN;
    } else if (v.type == DataType::Float) {
      // Map the double's bits onto an order-preserving signed integer.
      double d = v.numberAt(i);
      if (d == 0) d = 0;
      std::int64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      out[i] = bits >= 0 ? bits : INT64_MIN + 1 + (~bits & INT64_MAX);
      if (out[i] == INT64_MIN) out[i] = INT64_MIN + 1;
    } else {
      out[i] = v.intAt(i) == INT64_MIN ? INT64_MIN + 1 : v.intAt(i);
    }
    note(out[i]);
  }
  return out;
}
}  // namespace

std::vector<std::uint32_t> Sorter::order(const RowSet& rows) const {
  const std::size_t n = rows.count;
  std::vector<std::uint32_t> perm(n);
  std::iota(perm.begin(), perm.end(), 0u);
  if (select_.order.empty() || n < 2) return perm;

  std::vector<std::vector<std::int64_t>> keys;
  std::int64_t lo = 0, hi = 0;
  for (const BoundOrder& o : select_.order) {
    keys.push_back(ranks(*select_.outputs[static_cast<std::size_t>(o.output)].expr, rows, lo, hi));
    if (o.descending)
      for (auto& k : keys.back()) k = k == INT64_MIN ? INT64_MAX : -k;  // nulls last when descending
  }
  if (keys.size() == 1 && !select_.order[0].descending && lo >= 0 && hi < static_cast<std::int64_t>(4 * n + 1024)) {
    // One dense key (a text's rank, a small number): counting sort, stable by construction.
    const auto& key = keys[0];
    std::vector<std::uint32_t> start(static_cast<std::size_t>(hi) + 2, 0);
    for (std::size_t i = 0; i < n; ++i) ++start[static_cast<std::size_t>(key[i]) + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    for (std::uint32_t i = 0; i < n; ++i) perm[start[static_cast<std::size_t>(key[i])]++] = i;
    return perm;
  }
  std::stable_sort(perm.begin(), perm.end(), [&](std::uint32_t a, std::uint32_t b) {
    for (const auto& key : keys) {
      if (key[a] != key[b]) return key[a] < key[b];
    }
    return false;
  });
  return perm;
}

}  // namespace tabulex::engine::sql
