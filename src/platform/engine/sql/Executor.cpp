#include "Executor.h"

#include <numeric>
#include <string_view>
#include <unordered_map>

#include "Evaluator.h"
#include "HashJoin.h"
#include "KeyMapBuilder.h"
#include "Sorter.h"
#include "WorkerPool.h"

namespace tabulex::engine::sql {

namespace {
std::shared_ptr<Column> materialise(const Vector& v, std::size_t n) {
  auto column = std::make_shared<Column>(v.type);
  column->reserve(n);
  if (v.scalar && v.type == DataType::Text && !v.isNull(0)) {
    // A constant text (the campus key): one dictionary entry for every row.
    const std::uint32_t code = column->addToDictionary(std::string(v.textAt(0)));
    for (std::size_t i = 0; i < n; ++i) column->appendCode(code);
    return column;
  }
  if (v.type != DataType::Text && !v.scalar) {
    // Numbers and dates straight into place, in ranges.
    column->extend(n);
    const Column::Cells cells = column->cells();
    parallelRanges(n, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        cells.nulls[i] = v.isNull(i);
        if (v.type == DataType::Float) cells.floats[i] = v.isNull(i) ? 0.0 : v.numberAt(i);
        else cells.ints[i] = v.isNull(i) ? 0 : v.intAt(i);
      }
    });
    return column;
  }
  std::unordered_map<std::string_view, std::uint32_t> codes;
  for (std::size_t i = 0; i < n; ++i) {
    if (v.isNull(i)) {
      column->appendNull();
    } else if (v.type == DataType::Text) {
      const std::string_view text = v.textAt(i);
      auto it = codes.find(text);
      if (it == codes.end()) {
        const std::uint32_t code = column->addToDictionary(std::string(text));
        it = codes.emplace(column->dictionary()[code], code).first;
      }
      column->appendCode(it->second);
    } else if (v.type == DataType::Float) {
      column->appendFloat(v.numberAt(i));
    } else {
      column->appendInt(v.intAt(i));
    }
  }
  return column;
}
}  // namespace

std::vector<std::uint8_t> Executor::conditionTruth(const BoundExpr& condition, const RowSet& rows) const {
  const int last = condition.lastTable();
  const bool singleTable = last >= 0 && condition.tables == (std::uint64_t{1} << last);
  const std::size_t tableRows = singleTable ? select_.tables[static_cast<std::size_t>(last)].table->rowCount : 0;
  if (!singleTable || tableRows + 1 >= rows.count) return Evaluator(rows).truth(condition);
  // A condition on one table smaller than the joined rows is decided once
  // per row of that table (plus once for "no partner") and then looked up.
  RowSet own;
  own.count = tableRows + 1;
  own.rows.resize(select_.tables.size());
  auto& map = own.rows[static_cast<std::size_t>(last)];
  map.resize(own.count);
  std::iota(map.begin(), map.end() - 1, 0u);
  map.back() = ResultColumn::kNoRow;
  const auto perRow = Evaluator(own).truth(condition);
  const auto& joined = rows.rows[static_cast<std::size_t>(last)];
  std::vector<std::uint8_t> out(rows.count);
  for (std::size_t i = 0; i < rows.count; ++i)
    out[i] = perRow[joined[i] == ResultColumn::kNoRow ? tableRows : joined[i]];
  return out;
}

void Executor::filter(RowSet& rows, int stage) const {
  for (const auto& condition : select_.conditions) {
    const int last = condition->lastTable();
    if (std::max(last, 0) != stage) continue;
    const auto truth = conditionTruth(*condition, rows);
    std::vector<std::uint32_t> keep;
    keep.reserve(rows.count);
    for (std::size_t i = 0; i < rows.count; ++i)
      if (truth[i] == kTrue) keep.push_back(static_cast<std::uint32_t>(i));
    if (keep.size() != rows.count) rows.select(keep);
  }
}

void Executor::prefilter(RowSet& rows, int stage, std::vector<bool>& done) const {
  for (const BoundJoin& join : select_.joins) {
    const auto u = static_cast<std::size_t>(join.table);
    if (join.table <= stage || done[u]) continue;
    bool ready = true;
    for (const JoinKey& key : join.keys) ready = ready && key.left->table <= stage;
    if (!ready) continue;
    // The WHERE parts that read only the later table.
    std::vector<const BoundExpr*> parts;
    for (const auto& condition : select_.conditions)
      if (condition->tables == (std::uint64_t{1} << join.table)) parts.push_back(condition.get());
    if (parts.empty()) continue;
    done[u] = true;
    // Decide them once per row of that table, plus once for "no partner".
    const Table& table = *select_.tables[u].table;
    RowSet own;
    own.count = table.rowCount + 1;
    own.rows.resize(select_.tables.size());
    own.rows[u].resize(own.count);
    std::iota(own.rows[u].begin(), own.rows[u].end() - 1, 0u);
    own.rows[u].back() = ResultColumn::kNoRow;
    std::vector<std::uint8_t> pass(own.count, 1);
    for (const BoundExpr* part : parts) {
      const auto truth = Evaluator(own).truth(*part);
      for (std::size_t r = 0; r < own.count; ++r) pass[r] = pass[r] && truth[r] == kTrue;
    }
    // A row without partner would pass: the filter cannot start early.
    if (pass.back()) continue;
    pass.pop_back();
    // Rows whose key meets no passing partner cannot end in the result:
    // drop them now, before the joins in between multiply the work.
    HashJoin(select_, join, keyMaps_, &pass).keepMatched(rows);
  }
}

std::shared_ptr<ResultSet> Executor::run() const {
  RowSet rows;
  rows.rows.resize(select_.tables.size());
  const Table& base = *select_.tables[0].table;
  rows.count = base.rowCount;
  rows.rows[0].resize(base.rowCount);
  std::iota(rows.rows[0].begin(), rows.rows[0].end(), 0u);
  // Each WHERE part runs as soon as its tables are there: joins never drop a
  // left row, so filtering early gives the same rows with less work. The
  // joins' large text key maps do not depend on the rows: they are built
  // meanwhile, so that neither waits on one thread for the other.
  WorkerPool::shared().run(2, [&](std::size_t task) {
    if (task == 0) filter(rows, 0);
    else if (keyMaps_) prepareKeyMaps(select_, *keyMaps_);
  });
  // A join groups its table's rows by key whatever rows come to it: every
  // join's grouping is made at once, beside the first early drop of rows.
  std::vector<std::unique_ptr<HashJoin>> joins(select_.joins.size());
  std::vector<bool> prefiltered(select_.tables.size(), false);
  WorkerPool::shared().run(joins.size() + 1, [&](std::size_t task) {
    if (task < joins.size()) joins[task] = std::make_unique<HashJoin>(select_, select_.joins[task], keyMaps_);
    else prefilter(rows, 0, prefiltered);
  });
  for (std::size_t j = 0; j < joins.size(); ++j) {
    const BoundJoin& join = select_.joins[j];
    joins[j]->apply(rows);
    joins[j].reset();
    filter(rows, join.table);
    prefilter(rows, join.table, prefiltered);
  }
  if (!select_.order.empty()) {
    const auto perm = Sorter(select_).order(rows);
    rows.select(perm);
  }
  return project(rows);
}

std::shared_ptr<ResultSet> Executor::project(RowSet& rows) const {
  auto result = std::make_shared<ResultSet>();
  result->rowCount = rows.count;
  // What the reader noted about each table behind the rows, once per table.
  for (std::size_t t = 0; t < select_.tables.size(); ++t) {
    bool seen = false;
    for (std::size_t u = 0; u < t; ++u) seen = seen || select_.tables[u].table == select_.tables[t].table;
    if (seen) continue;
    const auto& notes = select_.tables[t].table->notes;
    result->notes.insert(result->notes.end(), notes.begin(), notes.end());
  }
  std::vector<bool> mapped(select_.tables.size(), false);
  Evaluator evaluator(rows);
  for (const BoundOutput& output : select_.outputs) {
    const BoundExpr& e = *output.expr;
    ResultColumn column;
    column.name = output.name;
    column.type = e.type;
    if (e.kind == BoundExpr::Kind::Column) {
      const auto t = static_cast<std::size_t>(e.table);
      const BoundTable& table = select_.tables[t];
      mapped[t] = true;
      const auto f = static_cast<std::size_t>(e.field);
      column.owner = table.table->columns.shared(f);
      column.source = e.column;
      column.size = table.table->fields[f].size;
    } else {
      const Vector v = evaluator.value(e);
      column.computed = materialise(v, rows.count);
      if (e.type == DataType::Text && e.kind == BoundExpr::Kind::Constant) column.size = static_cast<int>(e.constant.s.size());
    }
    result->columns.push_back(std::move(column));
  }
  // The row maps move into the result once nothing computes over them: a
  // copy of each would cost as much memory again.
  std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> maps(select_.tables.size());
  for (std::size_t t = 0; t < maps.size(); ++t)
    if (mapped[t]) maps[t] = std::make_shared<const std::vector<std::uint32_t>>(std::move(rows.rows[t]));
  for (std::size_t c = 0; c < select_.outputs.size(); ++c) {
    const BoundExpr& e = *select_.outputs[c].expr;
    if (e.kind == BoundExpr::Kind::Column) result->columns[c].rowMap = maps[static_cast<std::size_t>(e.table)];
  }
  return result;
}

}  // namespace tabulex::engine::sql
