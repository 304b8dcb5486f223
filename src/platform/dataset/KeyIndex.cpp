#include "KeyIndex.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

namespace tabulex {

namespace {

constexpr quint64 kFnvOffset = 1469598103934665603ULL;
constexpr quint64 kFnvPrime = 1099511628211ULL;

inline quint64 mix(quint64 h, quint64 v) {
  h ^= v;
  return h * kFnvPrime;
}

quint64 hashText(quint64 h, const QString& s, bool fold) {
  const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = p[i];
    if (fold) {
      if (c < 128) {
        if (c >= 'A' && c <= 'Z') c += 32;
      } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        c = QChar::toCaseFolded(QChar::surrogateToUcs4(static_cast<char16_t>(c), p[i + 1]));
        ++i;
      } else {
        c = QChar::toCaseFolded(c);
      }
    }
    h = mix(h, c);
  }
  return h;
}

bool isNumeric(FieldType t) { return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Float; }

bool toKeyValue(FieldType type, const QVariant& v, KeyValue& out) {
  if (type == FieldType::Text) {
    out.kind = KeyValue::Text;
    if (v.typeId() == QMetaType::QString) {
      out.text = *static_cast<const QString*>(v.constData());  // no conversion machinery on the hot path
    } else {
      out.text = v.isValid() ? v.toString() : QString();
    }
    return true;
  }
  if (!v.isValid()) {
    out.kind = KeyValue::Null;
    return true;
  }
  if (isNumeric(type)) {
    bool ok = true;
    double d = 0;
    const int id = v.typeId();
    if (id == QMetaType::LongLong || id == QMetaType::Int) {
      out.kind = KeyValue::Integral;
      out.integral = v.toLongLong();
      return true;
    }
    d = id == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok) return false;
    if (d == std::floor(d) && std::fabs(d) < 9e15) {
      out.kind = KeyValue::Integral;
      out.integral = static_cast<qint64>(d);
    } else {
      out.kind = KeyValue::Real;
      out.real = d;
    }
    return true;
  }
  out.kind = KeyValue::Other;
  switch (type) {
    case FieldType::Date: out.text = v.toDate().toString(Qt::ISODate); break;
    case FieldType::Time: out.text = v.toTime().toString(Qt::ISODateWithMs); break;
    case FieldType::DateTime: out.text = v.toDateTime().toString(Qt::ISODateWithMs); break;
    case FieldType::Boolean: out.text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
    default: out.text = v.toString(); break;
  }
  return true;
}

}  // namespace

KeyIndex::KeyIndex(std::vector<int> fields, std::vector<FieldType> types, bool caseInsensitive)
    : fields_(std::move(fields)), types_(std::move(types)), caseInsensitive_(caseInsensitive) {}

void KeyIndex::reset() {
  chains_.clear();
  next_.clear();
  built_ = true;
}

void KeyIndex::build(const KeyCells& cells, int rowCount) {
  reset();
  chains_.reserve(static_cast<size_t>(rowCount));
  next_.reserve(static_cast<size_t>(rowCount));
  for (int r = 0; r < rowCount; ++r) add(cells, r);
}

void KeyIndex::add(const KeyCells& cells, int row) {
  if (static_cast<int>(next_.size()) <= row) next_.resize(static_cast<size_t>(row) + 1, -1);
  next_[static_cast<size_t>(row)] = -1;
  std::vector<KeyValue> key;
  rowKey(cells, row, key);
  auto [it, inserted] = chains_.try_emplace(hash(key), Chain{row, row});
  if (!inserted) {
    next_[static_cast<size_t>(it->second.tail)] = row;
    it->second.tail = row;
  }
}

void KeyIndex::rowKey(const KeyCells& cells, int row, std::vector<KeyValue>& out) const {
  out.resize(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) toKeyValue(types_[i], cells.keyCell(row, fields_[i]), out[i]);
}

bool KeyIndex::normalize(const QVariantList& values, std::vector<KeyValue>& out) const {
  out.resize(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!toKeyValue(types_[i], values[static_cast<qsizetype>(i)], out[i])) return false;
  }
  return true;
}

quint64 KeyIndex::hash(const std::vector<KeyValue>& key) const {
  quint64 h = kFnvOffset;
  for (const KeyValue& v : key) {
    h = mix(h, static_cast<quint64>(v.kind) + 0x9E37);
    switch (v.kind) {
      case KeyValue::Null: break;
      case KeyValue::Integral: h = mix(h, static_cast<quint64>(v.integral)); break;
      case KeyValue::Real: {
        quint64 bits;
        std::memcpy(&bits, &v.real, sizeof bits);
        h = mix(h, bits);
        break;
      }
      case KeyValue::Text: h = hashText(h, v.text, caseInsensitive_); break;
      case KeyValue::Other: h = hashText(h, v.text, false); break;
    }
  }
  return h;
}

bool KeyIndex::equal(const KeyValue& a, const KeyValue& b) const {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case KeyValue::Null: return true;
    case KeyValue::Integral: return a.integral == b.integral;
    case KeyValue::Real: return a.real == b.real;
    case KeyValue::Text:
      return a.text.compare(b.text, caseInsensitive_ ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    case KeyValue::Other: return a.text == b.text;
  }
  return false;
}

bool KeyIndex::rowDiffers(const KeyCells& cells, int row, const std::vector<KeyValue>& key) const {
  std::vector<KeyValue> mine;
  rowKey(cells, row, mine);
  for (size_t i = 0; i < key.size(); ++i) {
    if (!equal(mine[i], key[i])) return true;
  }
  return false;
}

bool KeyIndex::cellEquals(size_t i, const QVariant& cell, const KeyValue& key) const {
  // The usual cases compare in place, without copying the stored value.
  const int id = cell.typeId();
  if (id == QMetaType::QString && key.kind == KeyValue::Text) {
    const QString& stored = *static_cast<const QString*>(cell.constData());
    return stored == key.text || (caseInsensitive_ && stored.compare(key.text, Qt::CaseInsensitive) == 0);
  }
  if (id == QMetaType::LongLong && key.kind == KeyValue::Integral) {
    return *static_cast<const qint64*>(cell.constData()) == key.integral;
  }
  KeyValue stored;
  toKeyValue(types_[i], cell, stored);
  return equal(stored, key);
}

int KeyIndex::find(const KeyCells& cells, const std::vector<KeyValue>& key) const {
  auto it = chains_.find(hash(key));
  if (it == chains_.end()) return -1;
  for (int row = it->second.head; row >= 0; row = next_[static_cast<size_t>(row)]) {
    bool same = true;
    for (size_t i = 0; i < fields_.size() && same; ++i) same = cellEquals(i, cells.keyCell(row, fields_[i]), key[i]);
    if (same) return row;
  }
  return -1;
}

}  // namespace tabulex
