#include "SortKeys.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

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
  text_ = type == FieldType::Text;
  const size_t n = rows.size();
  null_.resize(n);
  if (text_) {
    texts_.resize(n);
  } else {
    numbers_.resize(n);
  }
  for (size_t i = 0; i < n; ++i) {
    const QVariant v = dataset.value(rows[i], field);
    null_[i] = !v.isValid();
    if (null_[i]) continue;
    if (text_) {
      texts_[i] = v.toString();
    } else {
      numbers_[i] = numberOf(v, type);
    }
  }
}

int SortKeys::compare(int a, int b) const {
  if (null_[a] || null_[b]) return static_cast<int>(null_[b]) - static_cast<int>(null_[a]);
  if (text_) {
    return texts_[a].compare(texts_[b], Qt::CaseInsensitive);
  }
  return numbers_[a] < numbers_[b] ? -1 : (numbers_[b] < numbers_[a] ? 1 : 0);
}

}  // namespace tabulex
