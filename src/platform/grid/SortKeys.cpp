#include "SortKeys.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QVariant>
#include <algorithm>

#include "Dataset.h"

namespace tabulex {

namespace {

double numberOf(const QVariant& v, FieldType type) {
  switch (type) {
    case FieldType::Date: return static_cast<double>(v.toDate().toJulianDay());
    case FieldType::Time: return v.toTime().msecsSinceStartOfDay();
    case FieldType::DateTime: return static_cast<double>(v.toDateTime().toMSecsSinceEpoch());
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: return v.toDouble();
  }
}

}  // namespace

SortKeys::SortKeys(const Dataset& dataset, int field, const std::vector<int>& rows) {
  const FieldType type = dataset.field(field).type;
  const size_t n = rows.size();
  null_.resize(n);
  keys_.resize(n);
  if (type == FieldType::Text) {
    rankTexts(dataset, field, rows);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const QVariant v = dataset.value(rows[i], field);
    null_[i] = !v.isValid();
    if (!null_[i]) keys_[i] = numberOf(v, type);
  }
}

// Texts repeat a lot (a column holds a few hundred distinct values over a
// million rows): comparing their ranks is far cheaper than comparing texts.
void SortKeys::rankTexts(const Dataset& dataset, int field, const std::vector<int>& rows) {
  QHash<QString, int> distinct;
  std::vector<int> ids(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const QVariant v = dataset.value(rows[i], field);
    null_[i] = !v.isValid();
    if (null_[i]) continue;
    auto it = distinct.constFind(v.toString());
    if (it == distinct.constEnd()) it = distinct.insert(v.toString(), static_cast<int>(distinct.size()));
    ids[i] = it.value();
  }
  std::vector<QString> texts(static_cast<size_t>(distinct.size()));
  for (auto it = distinct.constBegin(); it != distinct.constEnd(); ++it) texts[static_cast<size_t>(it.value())] = it.key();
  std::vector<int> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return texts[static_cast<size_t>(a)].compare(texts[static_cast<size_t>(b)], Qt::CaseInsensitive) < 0;
  });
  std::vector<double> rank(texts.size());
  int r = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    // Texts equal without regard to case share a rank, so the stable sort
    // keeps their rows in their previous order.
    if (k > 0 && texts[static_cast<size_t>(order[k])].compare(texts[static_cast<size_t>(order[k - 1])], Qt::CaseInsensitive) != 0) ++r;
    rank[static_cast<size_t>(order[k])] = r;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!null_[i]) keys_[i] = rank[static_cast<size_t>(ids[i])];
  }
}

}  // namespace tabulex
