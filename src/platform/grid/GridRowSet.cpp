#include "GridRowSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "Dataset.h"
#include "SortKeys.h"

namespace tabulex {

void GridRowSet::reset(const Dataset* dataset) {
  dataset_ = dataset;
  sortAll();
  refilter();
}

void GridRowSet::setSort(int field, Qt::SortOrder order) {
  sortField_ = field;
  sortOrder_ = order;
  sortAll();
  refilter();
}

void GridRowSet::configure(std::vector<Filter> filters, int sortField, Qt::SortOrder order) {
  filters_ = std::move(filters);
  sortField_ = sortField;
  sortOrder_ = order;
}

void GridRowSet::setFilters(std::vector<Filter> filters) {
  filters_ = std::move(filters);
  refilter();
}

void GridRowSet::sortAll() {
  const int n = dataset_ && dataset_->isActive() ? dataset_->rowCount() : 0;
  sortedAll_.resize(static_cast<size_t>(n));
  std::iota(sortedAll_.begin(), sortedAll_.end(), 0);
  if (n == 0 || sortField_ < 0 || sortField_ >= dataset_->fieldCount()) return;
  // Keys are indexed by row number here, since sortedAll_ starts as 0..n-1.
  const SortKeys keys(*dataset_, sortField_, sortedAll_);
  if (sortOrder_ == Qt::AscendingOrder) {
    std::stable_sort(sortedAll_.begin(), sortedAll_.end(), [&](int a, int b) { return keys.compare(a, b) < 0; });
  } else {
    std::stable_sort(sortedAll_.begin(), sortedAll_.end(), [&](int a, int b) { return keys.compare(b, a) < 0; });
  }
}

bool GridRowSet::passes(int row, int skipField) const {
  for (const Filter& f : filters_) {
    if (f.field == skipField) continue;
    if (!f.condition.matches(*dataset_, row, f.field)) return false;
  }
  return true;
}

void GridRowSet::refilter() {
  if (filters_.empty()) {
    visible_ = sortedAll_;
    return;
  }
  visible_.clear();
  for (int row : sortedAll_) {
    if (passes(row, -1)) visible_.push_back(row);
  }
}

namespace {

// One number per distinct typed value (the bits of a double, a Julian day,
// milliseconds).
qint64 valueKey(const QVariant& v, FieldType type) {
  switch (type) {
    case FieldType::Float: {
      double d = v.toDouble();
      if (d == 0) d = 0;  // -0 shows as 0
      qint64 bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      return bits;
    }
    case FieldType::Date: return v.toDate().toJulianDay();
    case FieldType::DateTime: return v.toDateTime().toMSecsSinceEpoch();
    case FieldType::Time: return v.toTime().msecsSinceStartOfDay();
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: return v.toLongLong();
  }
}

}  // namespace

GridRowSet::Choices GridRowSet::distinctChoices(int field) const {
  Choices choices;
  if (!dataset_ || !dataset_->isActive() || field < 0 || field >= dataset_->fieldCount()) return choices;
  std::vector<int> representatives;
  const int n = dataset_->rowCount();
  const FieldType type = dataset_->field(field).type;
  if (type != FieldType::Text) {
    // Typed values are told apart by value: formatting a million numbers to
    // compare their texts would cost more than the rest of the list.
    std::unordered_set<qint64> seenKeys;
    for (int row = 0; row < n; ++row) {
      if (!passes(row, field)) continue;
      if (dataset_->isNull(row, field)) {
        choices.blanks = true;
        continue;
      }
      if (seenKeys.insert(valueKey(dataset_->value(row, field), type)).second) representatives.push_back(row);
    }
  }
  // Texts: exact texts first (cheap: repeated texts share their data),
  // folding case only for each new one.
  QHash<QString, bool> seen;
  QHash<QString, bool> seenFolded;
  for (int row = 0; row < n && type == FieldType::Text; ++row) {
    if (!passes(row, field)) continue;
    const QString text = dataset_->displayText(row, field);
    if (text.isEmpty()) {
      choices.blanks = true;
      continue;
    }
    if (seen.contains(text)) continue;
    seen.insert(text, true);
    const QString folded = text.toCaseFolded();  // the filter ignores case: so does the list
    if (seenFolded.contains(folded)) continue;
    seenFolded.insert(folded, true);
    representatives.push_back(row);
  }
  const SortKeys keys(*dataset_, field, representatives);
  std::vector<int> order(representatives.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys.compare(a, b) < 0; });
  choices.values.reserve(static_cast<qsizetype>(order.size()));
  for (int i : order) choices.values << dataset_->displayText(representatives[static_cast<size_t>(i)], field);
  return choices;
}

}  // namespace tabulex
