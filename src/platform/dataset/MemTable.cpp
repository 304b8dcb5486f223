#include "MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "FormatSettings.h"
#include "Convert.h"
#include "KeyIndex.h"

namespace tabulex {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }


const QDate kDayZero(1899, 12, 30);  // day 0 of the classic date-as-number scale

QString typeName(FieldType t) {
  switch (t) {
    case FieldType::Text: return QStringLiteral("texto");
    case FieldType::SmallInt: return QStringLiteral("entero corto");
    case FieldType::Integer: return QStringLiteral("entero");
    case FieldType::Float: return QStringLiteral("número");
    case FieldType::Date: return QStringLiteral("fecha");
    case FieldType::Time: return QStringLiteral("hora");
    case FieldType::DateTime: return QStringLiteral("fecha y hora");
    case FieldType::Boolean: return QStringLiteral("lógico");
  }
  return QString();
}

}  // namespace

struct MemTable::Impl : KeyCells {
  struct Column {
    FieldDef def;
    bool cut = true;
  };
  enum class State { Browse, Insert, Edit };

  MemTable* q;
  std::vector<Column> cols;
  bool active = false;
  std::vector<QVariant> cells;  // row-major, rows * cols.size()
  int rows = 0;
  int cur = -1;
  bool eof = true;
  State state = State::Browse;
  int curBeforeInsert = -1;
  std::vector<QVariant> pending;
  std::vector<char> touched;
  std::vector<std::unique_ptr<KeyIndex>> indexes;
  struct LocateKey {
    QString keyFields;  // as the caller wrote them
    bool caseInsensitive;
    KeyIndex* index;
  };
  std::vector<LocateKey> locateKeys;  // a table sees one or two key texts: a list is fastest
  std::unordered_map<quint64, int> fieldByHash;  // field name folded -> index
  std::vector<KeyValue> searchKey, oldKey;
  static inline const QVariant kNull;

  explicit Impl(MemTable* table) : q(table) {}

  int nf() const { return static_cast<int>(cols.size()); }

  QString tableName() const {
    return q->objectName().isEmpty() ? QStringLiteral("MemTable") : q->objectName();
  }

  void checkActive() const {
    if (!active) fail(QStringLiteral("%1: no se puede operar con la tabla cerrada").arg(tableName()));
  }

  static quint64 nameHash(const QString& name) {
    quint64 h = 1469598103934665603ULL;
    for (QChar c : name) {
      char16_t u = c.unicode();
      if (u < 128) {
        if (u >= 'A' && u <= 'Z') u += 32;
      } else {
        u = c.toCaseFolded().unicode();
      }
      h = (h ^ u) * 1099511628211ULL;
    }
    return h;
  }

  void indexFieldNames() {
    fieldByHash.clear();
    for (int i = 0; i < nf(); ++i) fieldByHash.emplace(nameHash(cols[i].def.name), i);
  }

  int findField(const QString& name) const {
    auto it = fieldByHash.find(nameHash(name));
    if (it != fieldByHash.end()) {
      const QString& found = cols[it->second].def.name;
      // Callers mostly spell the name as declared: the exact test is cheap.
      if (found == name || found.compare(name, Qt::CaseInsensitive) == 0) return it->second;
    }
    const QString wanted = name.trimmed();
    for (int i = 0; i < nf(); ++i) {
      if (cols[i].def.name.compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    fail(QStringLiteral("%1: campo '%2' no encontrado").arg(tableName(), name));
  }

  const QVariant& stored(int row, int f) const { return cells[static_cast<size_t>(row) * nf() + f]; }
  QVariant& stored(int row, int f) { return cells[static_cast<size_t>(row) * nf() + f]; }

  const QVariant& keyCell(int row, int f) const override { return stored(row, f); }

  const QVariant& current(int f) const {
    if (state != State::Browse && touched[f]) return pending[f];
    if (state == State::Insert) return kNull;
    if (cur < 0 || cur >= rows) return kNull;
    return stored(cur, f);
  }

  void checkEditing(int f) const {
    checkActive();
    if (state == State::Browse) {
      fail(QStringLiteral("%1: el registro no está en edición (campo %2)").arg(tableName(), cols[f].def.name));
    }
  }

  void put(int f, QVariant v) {
    checkEditing(f);
    pending[f] = std::move(v);
    touched[f] = 1;
  }

  void putInteger(int f, qint64 v) {
    const Column& c = cols[f];
    const qint64 lo = c.def.type == FieldType::SmallInt ? -32768 : INT32_MIN;
    const qint64 hi = c.def.type == FieldType::SmallInt ? 32767 : INT32_MAX;
    if (v < lo || v > hi) {
      fail(QStringLiteral("El valor %1 está fuera del rango del campo %2 (%3..%4)")
               .arg(v).arg(c.def.name).arg(lo).arg(hi));
    }
    put(f, QVariant(static_cast<qlonglong>(v)));  // the direct constructor, not the generic one
  }

  void putText(int f, QString s) {
    const Column& c = cols[f];
    if (c.cut && c.def.size > 0 && s.size() > c.def.size) s.truncate(c.def.size);
    put(f, QVariant(s));
  }

  [[noreturn]] void badType(int f, const char* access) const {
    fail(QStringLiteral("%1: el campo %2 (%3) no admite %4")
             .arg(tableName(), cols[f].def.name, typeName(cols[f].def.type), QLatin1String(access)));
  }

  KeyIndex& indexFor(const QString& keyFields, bool caseInsensitive) {
    for (const LocateKey& key : locateKeys) {
      if (key.caseInsensitive == caseInsensitive && key.keyFields == keyFields) return *key.index;
    }
    std::vector<int> fields;
    std::vector<FieldType> types;
    for (const QString& name : keyFields.split(QLatin1Char(';'))) {
      fields.push_back(findField(name.trimmed()));
      types.push_back(cols[fields.back()].def.type);
    }
    KeyIndex* found = nullptr;
    for (auto& idx : indexes) {
      if (idx->fields() == fields && idx->caseInsensitive() == caseInsensitive) found = idx.get();
    }
    if (!found) {
      indexes.push_back(std::make_unique<KeyIndex>(std::move(fields), std::move(types), caseInsensitive));
      found = indexes.back().get();
    }
    locateKeys.push_back({keyFields, caseInsensitive, found});
    return *found;
  }

  void clearIndexes() {
    for (auto& idx : indexes) idx->reset();
  }

  void leaveEditState() {
    state = State::Browse;
    std::fill(touched.begin(), touched.end(), 0);
  }

  void postInsert() {
    const int n = nf();
    cells.resize(cells.size() + n);
    for (int f = 0; f < n; ++f) {
      if (touched[f]) stored(rows, f) = std::move(pending[f]);
    }
    ++rows;
    const int row = rows - 1;
    for (auto& idx : indexes) {
      if (idx->isBuilt()) idx->add(*this, row);
    }
    cur = row;
    eof = false;
  }

  // An edit that changes a key field's value drops that index; it is built
  // again on the next Locate (the summaries never edit their keys).
  void postEdit() {
    const int n = nf();
    std::vector<KeyIndex*> stale;
    for (auto& idx : indexes) {
      if (!idx->isBuilt()) continue;
      for (int f : idx->fields()) {
        if (touched[f]) {
          stale.push_back(idx.get());
          break;
        }
      }
    }
    std::vector<std::vector<KeyValue>> oldKeys(stale.size());
    for (size_t i = 0; i < stale.size(); ++i) stale[i]->rowKey(*this, cur, oldKeys[i]);
    for (int f = 0; f < n; ++f) {
      if (touched[f]) stored(cur, f) = std::move(pending[f]);
    }
    for (size_t i = 0; i < stale.size(); ++i) {
      if (stale[i]->rowDiffers(*this, cur, oldKeys[i])) stale[i]->invalidate();
    }
  }
};

// --- MemField ---------------------------------------------------------------

bool MemField::IsNull() const { return !table_->d->current(index_).isValid(); }

QString MemField::AsString() const {
  return formatDisplay(table_->d->current(index_), table_->d->cols[index_].def.type);
}

qint64 MemField::AsInteger() const {
  const QVariant& v = table_->d->current(index_);
  if (!v.isValid()) return 0;
  switch (table_->d->cols[index_].def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return v.toLongLong();
    case FieldType::Float: return static_cast<qint64>(std::nearbyint(v.toDouble()));
    case FieldType::Text: return strToInt(v.toString());
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: table_->d->badType(index_, "lectura como entero");
  }
}

double MemField::AsFloat() const {
  const QVariant& v = table_->d->current(index_);
  if (!v.isValid()) return 0;
  switch (table_->d->cols[index_].def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return static_cast<double>(v.toLongLong());
    case FieldType::Float: return v.toDouble();
    case FieldType::Text: return strToFloat(v.toString());
    case FieldType::Date: return static_cast<double>(kDayZero.daysTo(v.toDate()));
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: table_->d->badType(index_, "lectura como número");
  }
}

QVariant MemField::Value() const { return table_->d->current(index_); }

void MemField::SetAsString(const QString& text) {
  auto* d = table_->d.get();
  d->checkEditing(index_);
  const FieldType type = d->cols[index_].def.type;
  if (type == FieldType::Text) return d->putText(index_, text);
  if (text.isEmpty()) return Clear();
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return d->putInteger(index_, strToInt(text));
    case FieldType::Float: return d->put(index_, strToFloat(text));
    case FieldType::Date: {
      const QChar sep = FormatSettings::dateSeparator();
      const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d%1M%1yyyy").arg(sep));
      if (!date.isValid()) fail(QStringLiteral("'%1' is not a valid date").arg(text));
      return d->put(index_, date);
    }
    case FieldType::Time: {
      const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm:ss"));
      if (!time.isValid()) fail(QStringLiteral("'%1' is not a valid time").arg(text));
      return d->put(index_, time);
    }
    case FieldType::Boolean: {
      const QString t = text.trimmed();
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) return d->put(index_, true);
      if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) return d->put(index_, false);
      fail(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    }
    default: d->badType(index_, "asignación de texto");
  }
}

void MemField::SetAsInteger(qint64 value) {
  auto* d = table_->d.get();
  d->checkEditing(index_);
  switch (d->cols[index_].def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return d->putInteger(index_, value);
    case FieldType::Float: return d->put(index_, static_cast<double>(value));
    case FieldType::Text: return d->putText(index_, QString::number(value));
    case FieldType::Boolean: return d->put(index_, value != 0);
    default: d->badType(index_, "asignación de entero");
  }
}

void MemField::SetAsFloat(double value) {
  auto* d = table_->d.get();
  d->checkEditing(index_);
  switch (d->cols[index_].def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
      // Halves go to the even neighbour (40.5 -> 40, 41.5 -> 42), as the
      // classic rounding of these tables does.
      if (!std::isfinite(value) || std::fabs(value) > 4e18) {
        fail(QStringLiteral("El valor %1 está fuera del rango del campo %2").arg(value).arg(d->cols[index_].def.name));
      }
      return d->putInteger(index_, static_cast<qint64>(std::nearbyint(value)));
    }
    case FieldType::Float: return d->put(index_, value);
    case FieldType::Text: return d->putText(index_, formatDisplay(value, FieldType::Float));
    case FieldType::Date: return d->put(index_, kDayZero.addDays(static_cast<qint64>(std::floor(value))));
    default: d->badType(index_, "asignación de número");
  }
}

void MemField::Clear() { table_->d->put(index_, QVariant()); }

// --- MemTable ---------------------------------------------------------------

MemTable::MemTable(QObject* parent) : Dataset(parent), d(std::make_unique<Impl>(this)) {}

MemTable::~MemTable() = default;

void MemTable::addField(const QString& name, FieldType type, int size, bool cutToSize) {
  if (d->active) fail(QStringLiteral("%1: no se pueden añadir campos con la tabla abierta (%2)").arg(d->tableName(), name));
  for (const auto& c : d->cols) {
    if (c.def.name.compare(name, Qt::CaseInsensitive) == 0) {
      fail(QStringLiteral("%1: el campo %2 ya existe").arg(d->tableName(), name));
    }
  }
  Impl::Column c;
  c.def.name = name;
  c.def.type = type;
  c.def.size = type == FieldType::Text ? size : 0;
  c.cut = cutToSize;
  d->cols.push_back(c);
}

void MemTable::open() {
  d->cells.clear();
  d->rows = 0;
  d->cur = -1;
  d->eof = true;
  d->pending.assign(d->cols.size(), QVariant());
  d->touched.assign(d->cols.size(), 0);
  d->state = Impl::State::Browse;
  d->indexes.clear();
  d->locateKeys.clear();
  d->indexFieldNames();
  d->active = true;
  emit structureChanged();
}

void MemTable::close() {
  d->active = false;
  d->cells.clear();
  d->rows = 0;
  d->cur = -1;
  d->eof = true;
  d->state = Impl::State::Browse;
  d->indexes.clear();
  d->locateKeys.clear();
  emit structureChanged();
}

void MemTable::EmptyDataSet() {
  d->checkActive();
  d->leaveEditState();
  d->cells.clear();
  d->rows = 0;
  d->cur = -1;
  d->eof = true;
  d->clearIndexes();
  emit rowsChanged();
}

void MemTable::First() {
  d->checkActive();
  Post();
  d->cur = d->rows > 0 ? 0 : -1;
  d->eof = d->rows == 0;
}

void MemTable::Next() {
  d->checkActive();
  Post();
  if (d->cur + 1 < d->rows) {
    ++d->cur;
  } else {
    d->eof = true;
  }
}

bool MemTable::Eof() const { return !d->active || d->eof; }

int MemTable::RecNo() const { return d->cur; }

void MemTable::Append() {
  d->checkActive();
  Post();
  d->curBeforeInsert = d->cur;
  std::fill(d->touched.begin(), d->touched.end(), 0);
  d->state = Impl::State::Insert;
}

void MemTable::Edit() {
  d->checkActive();
  if (d->state != Impl::State::Browse) return;
  if (d->cur < 0 || d->cur >= d->rows) return Append();  // nothing to edit: a new row
  std::fill(d->touched.begin(), d->touched.end(), 0);
  d->state = Impl::State::Edit;
}

void MemTable::Post() {
  if (d->state == Impl::State::Browse) return;
  if (d->state == Impl::State::Insert) {
    d->postInsert();
  } else {
    d->postEdit();
  }
  d->leaveEditState();
  emit rowsChanged();
}

void MemTable::Cancel() {
  if (d->state == Impl::State::Insert) d->cur = d->curBeforeInsert;
  d->leaveEditState();
  for (auto& v : d->pending) v = QVariant();
}

bool MemTable::Locate(const QString& keyFields, const QVariantList& values, int options) {
  d->checkActive();
  Post();
  KeyIndex& index = d->indexFor(keyFields, (options & CaseInsensitive) != 0);
  if (values.size() != static_cast<qsizetype>(index.fields().size())) {
    fail(QStringLiteral("%1: Locate con %2 valores para los campos \"%3\"").arg(d->tableName()).arg(values.size()).arg(keyFields));
  }
  if (!index.isBuilt()) index.build(*d, d->rows);
  if (!index.normalize(values, d->searchKey)) return false;  // a text that is no number equals no number
  const int row = index.find(*d, d->searchKey);
  if (row < 0) return false;
  d->cur = row;
  d->eof = false;
  return true;
}

MemField MemTable::FieldByName(const QString& name) { return MemField(this, d->findField(name)); }

bool MemTable::isActive() const { return d->active; }

int MemTable::fieldCount() const { return d->nf(); }

FieldDef MemTable::field(int index) const { return d->cols.at(static_cast<size_t>(index)).def; }

int MemTable::rowCount() const { return d->active ? d->rows : 0; }

bool MemTable::isNull(int row, int field) const {
  if (row < 0 || row >= d->rows || field < 0 || field >= d->nf()) return true;
  return !d->stored(row, field).isValid();
}

QVariant MemTable::value(int row, int field) const {
  if (row < 0 || row >= d->rows || field < 0 || field >= d->nf()) return QVariant();
  return d->stored(row, field);
}

}  // namespace tabulex
