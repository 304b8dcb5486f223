#include "HashJoin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "EngineError.h"
#include "KeyMapBuilder.h"
#include "KeyMapCache.h"
#include "ParallelRanges.h"

namespace tabulex::engine::sql {

namespace {
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint32_t kNoRow = ResultColumn::kNoRow;
}  // namespace

// Turns the values of one key pair into comparable 64-bit codes: a text is
// the number of its distinct text among the joined table's key texts, a
// whole number or date itself, a float its bits (for mixed number types both
// sides become floats).
class KeyCoder {
 public:
  KeyCoder(const BoundExpr& left, const BoundExpr& right, const BoundSelect& select, KeyMapCache* cache)
      : left_(*left.column), right_(*right.column) {
    text_ = right.type == DataType::Text;
    asFloat_ = !text_ && (left.type == DataType::Float || right.type == DataType::Float);
    if (!text_) return;
    if (cache && (map_ = cache->find(&left_, &right_))) return;
    map_ = buildKeyMap(left_, right_);
    if (cache) {
      cache->store(&left_, select.tables[static_cast<std::size_t>(left.table)].table, &right_,
                   select.tables[static_cast<std::size_t>(right.table)].table, map_);
    }
  }

  bool text() const { return text_; }
  std::size_t distinctTexts() const { return map_->distinct; }

  // False when the value is null or cannot match any row.
  bool rightKey(std::uint32_t row, std::int64_t& key) const { return code(right_, map_ ? map_->rightIds : none_, row, key); }
  bool leftKey(std::uint32_t row, std::int64_t& key) const { return code(left_, map_ ? map_->leftIds : none_, row, key); }

 private:
  bool code(const Column& c, const std::vector<std::uint32_t>& ids, std::uint32_t row, std::int64_t& key) const {
    if (row == kNoRow || c.isNull(row)) return false;
    if (text_) {
      const std::uint32_t id = ids[c.codeAt(row)];
      key = id;
      return id != kNone;
    }
    if (asFloat_) {
      double d = c.type() == DataType::Float ? c.floatAt(row) : static_cast<double>(c.intAt(row));
      if (d == 0) d = 0;  // -0 equals 0
      if (d != d) return false;  // NaN equals nothing
      std::memcpy(&key, &d, sizeof key);
      return true;
    }
    key = c.intAt(row);
    return true;
  }

  const Column& left_;
  const Column& right_;
  bool text_ = false;
  bool asFloat_ = false;
  std::shared_ptr<const KeyMap> map_;  // text keys only
  std::vector<std::uint32_t> none_;
};

// Maps key values to dense group numbers. One text key is dense already; a
// whole-number key with a small range uses an array; anything else a hash.
class GroupIndex {
 public:
  GroupIndex(const std::vector<KeyCoder>& coders, std::size_t rightRows) : coders_(coders) {
    if (coders_.size() == 1 && coders_[0].text()) {
      mode_ = Mode::Dense;
      groups_ = coders_[0].distinctTexts();
      return;
    }
    if (coders_.size() == 1) {
      // Find the range of the key to decide on an array.
      std::int64_t lo = INT64_MAX, hi = INT64_MIN;
      std::int64_t key;
      for (std::uint32_t r = 0; r < rightRows; ++r) {
        if (!coders_[0].rightKey(r, key)) continue;
        lo = std::min(lo, key);
        hi = std::max(hi, key);
      }
      if (lo <= hi && static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) < 4 * rightRows + 1024) {
        mode_ = Mode::Range;
        low_ = lo;
        rangeGroups_.assign(static_cast<std::size_t>(hi - lo) + 1, kNone);
      } else {
        mode_ = Mode::Hash;
      }
    } else {
      mode_ = Mode::Tuple;
    }
  }

  std::size_t groups() const { return groups_; }

  // The group of a right row, created on first sight; kNone when it has no key.
  std::uint32_t addRight(std::uint32_t row) {
    std::int64_t key;
    switch (mode_) {
      case Mode::Dense:
        return coders_[0].rightKey(row, key) ? static_cast<std::uint32_t>(key) : kNone;
      case Mode::Range: {
        if (!coders_[0].rightKey(row, key)) return kNone;
        std::uint32_t& g = rangeGroups_[static_cast<std::size_t>(key - low_)];
        if (g == kNone) g = static_cast<std::uint32_t>(groups_++);
        return g;
      }
      case Mode::Hash: {
        if (!coders_[0].rightKey(row, key)) return kNone;
        const auto [it, inserted] = hash_.try_emplace(key, static_cast<std::uint32_t>(groups_));
        if (inserted) ++groups_;
        return it->second;
      }
      case Mode::Tuple: {
        if (!rightTuple(row)) return kNone;
        const auto [it, inserted] = tuples_.try_emplace(buffer_, static_cast<std::uint32_t>(groups_));
        if (inserted) ++groups_;
        return it->second;
      }
    }
    return kNone;
  }

  // The group a joined row's key belongs to, kNone when no right row has it.
  // `rows` gives, per key, the row of the table holding the left column.
  std::uint32_t findLeft(const std::uint32_t* rows) {
    std::int64_t key;
    switch (mode_) {
      case Mode::Dense:
        return coders_[0].leftKey(rows[0], key) ? static_cast<std::uint32_t>(key) : kNone;
      case Mode::Range: {
        if (!coders_[0].leftKey(rows[0], key)) return kNone;
        if (key < low_ || static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(low_) >= rangeGroups_.size())
          return kNone;
        return rangeGroups_[static_cast<std::size_t>(key - low_)];
      }
      case Mode::Hash: {
        if (!coders_[0].leftKey(rows[0], key)) return kNone;
        const auto it = hash_.find(key);
        return it == hash_.end() ? kNone : it->second;
      }
      case Mode::Tuple: {
        buffer_.clear();
        for (std::size_t k = 0; k < coders_.size(); ++k) {
          if (!coders_[k].leftKey(rows[k], key)) return kNone;
          buffer_.append(reinterpret_cast<const char*>(&key), sizeof key);
        }
        const auto it = tuples_.find(buffer_);
        return it == tuples_.end() ? kNone : it->second;
      }
    }
    return kNone;
  }

 private:
  enum class Mode { Dense, Range, Hash, Tuple };

  bool rightTuple(std::uint32_t row) {
    buffer_.clear();
    std::int64_t key;
    for (const KeyCoder& coder : coders_) {
      if (!coder.rightKey(row, key)) return false;
      buffer_.append(reinterpret_cast<const char*>(&key), sizeof key);
    }
    return true;
  }

  const std::vector<KeyCoder>& coders_;
  Mode mode_ = Mode::Hash;
  std::size_t groups_ = 0;
  std::int64_t low_ = 0;
  std::vector<std::uint32_t> rangeGroups_;
  std::unordered_map<std::int64_t, std::uint32_t> hash_;
  std::unordered_map<std::string, std::uint32_t> tuples_;
  std::string buffer_;
};

HashJoin::HashJoin(const BoundSelect& select, const BoundJoin& join, KeyMapCache* cache,
                   const std::vector<std::uint8_t>* rightMask)
    : join_(join) {
  const std::size_t rightRows = select.tables[static_cast<std::size_t>(join.table)].table->rowCount;
  coders_.reserve(join_.keys.size());
  for (const JoinKey& key : join_.keys) coders_.emplace_back(*key.left, *key.right, select, cache);
  index_ = std::make_unique<GroupIndex>(coders_, rightRows);

  // Group the joined table's rows by key: groupStart/groupRows in row order.
  std::vector<std::uint32_t> rightGroup(rightRows);
  for (std::uint32_t r = 0; r < rightRows; ++r)
    rightGroup[r] = rightMask && !(*rightMask)[r] ? kNone : index_->addRight(r);
  groupStart_.assign(index_->groups() + 1, 0);
  for (std::uint32_t g : rightGroup)
    if (g != kNone) ++groupStart_[g + 1];
  for (std::size_t g = 0; g < index_->groups(); ++g) groupStart_[g + 1] += groupStart_[g];
  groupRows_.resize(groupStart_.back());
  std::vector<std::uint32_t> fill(groupStart_.begin(), groupStart_.end() - 1);
  for (std::uint32_t r = 0; r < rightRows; ++r)
    if (rightGroup[r] != kNone) groupRows_[fill[rightGroup[r]]++] = r;
}

HashJoin::~HashJoin() = default;

std::vector<std::uint32_t> HashJoin::probe(const RowSet& rows) {
  std::vector<std::uint32_t> groups(rows.count);
  std::vector<const std::uint32_t*> keyRows(coders_.size());
  for (std::size_t k = 0; k < coders_.size(); ++k)
    keyRows[k] = rows.rows[static_cast<std::size_t>(join_.keys[k].left->table)].data();
  const auto lookUp = [&](std::size_t begin, std::size_t end, std::uint32_t* current) {
    for (std::size_t i = begin; i < end; ++i) {
      for (std::size_t k = 0; k < coders_.size(); ++k) current[k] = keyRows[k][i];
      const std::uint32_t g = index_->findLeft(current);
      groups[i] = g == kNone || groupStart_[g] == groupStart_[g + 1] ? kNone : g;
    }
  };
  if (coders_.size() == 1) {
    // One key: lookups only read the index, so ranges go to every processor
    // (nothing in them allocates or throws).
    parallelRanges(rows.count, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
      std::uint32_t current[1];
      lookUp(begin, end, current);
    });
  } else {
    // Lookups of several keys share one buffer of the index: one thread.
    std::vector<std::uint32_t> current(coders_.size());
    lookUp(0, rows.count, current.data());
  }
  return groups;
}

void HashJoin::keepMatched(RowSet& rows) {
  const auto groups = probe(rows);
  std::vector<std::uint32_t> keep;
  keep.reserve(rows.count);
  for (std::size_t i = 0; i < rows.count; ++i)
    if (groups[i] != kNone) keep.push_back(static_cast<std::uint32_t>(i));
  if (keep.size() != rows.count) rows.select(keep);
}

void HashJoin::apply(RowSet& rows) {
  const std::size_t n = rows.count;
  const auto groups = probe(rows);
  std::size_t total = 0;
  bool oneToOne = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t g = groups[i];
    const std::size_t produced = g == kNone ? (join_.left ? 1 : 0) : groupStart_[g + 1] - groupStart_[g];
    oneToOne = oneToOne && produced == 1;
    total += produced;
  }
  if (total > UINT32_MAX - 1) throw EngineError("La consulta produce demasiadas filas");

  std::vector<std::uint32_t>& joined = rows.rows[static_cast<std::size_t>(join_.table)];
  if (oneToOne) {
    joined.resize(n);
    parallelRanges(n, kParallelMinimum, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) joined[i] = groups[i] == kNone ? kNoRow : groupRows_[groupStart_[groups[i]]];
    });
    return;
  }
  // Some rows repeat (several partners) or drop out (inner join): expand.
  std::vector<std::uint32_t> origin;
  std::vector<std::uint32_t> partners;
  origin.reserve(total);
  partners.reserve(total);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t g = groups[i];
    if (g == kNone) {
      if (!join_.left) continue;
      origin.push_back(static_cast<std::uint32_t>(i));
      partners.push_back(kNoRow);
      continue;
    }
    for (std::uint32_t m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
      origin.push_back(static_cast<std::uint32_t>(i));
      partners.push_back(groupRows_[m]);
    }
  }
  joined.clear();
  rows.select(origin);  // repeats the earlier tables' rows; the joined table's is empty meanwhile
  joined.swap(partners);
}

}  // namespace tabulex::engine::sql
