#include "Query.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "Convert.h"
#include "DataError.h"
#include "Engine.h"
#include "Session.h"

namespace tabulex::data {

namespace {

FieldType toFieldType(engine::DataType type) {
  switch (type) {
    case engine::DataType::Text: return FieldType::Text;
    case engine::DataType::Integer: return FieldType::Integer;
    case engine::DataType::Float: return FieldType::Float;
    case engine::DataType::Date: return FieldType::Date;
    case engine::DataType::Time: return FieldType::Time;
    case engine::DataType::Timestamp: return FieldType::DateTime;
    case engine::DataType::Logical: return FieldType::Boolean;
  }
  return FieldType::Text;
}

QDate dateFromDays(qint64 days) {
  int y = 0;
  unsigned m = 0, d = 0;
  engine::civilFromDays(days, y, m, d);
  return QDate(y, static_cast<int>(m), static_cast<int>(d));
}

const QDate kEpoch(1970, 1, 1);

}  // namespace

Query::Query(QObject* parent) : Dataset(parent) {}

Query::~Query() = default;

void Query::setDatabaseName(const QString& folder) {
  if (Active())
    throw DataError(QStringLiteral("%1: no se puede cambiar la base de datos de una consulta abierta")
                        .arg(objectName())
                        .toStdString());
  databaseName_ = folder;
}

void Query::setSql(const QStringList& lines) {
  Close();
  sql_ = lines;
}

QString Query::sqlText() const { return sql_.join(QStringLiteral("\r\n")); }

void Query::Open() {
  if (Active()) return;
  const QString text = sqlText();
  // Only an empty text is refused here; blanks go to the engine, which names
  // what it misses.
  if (text.isEmpty())
    throw DataError((objectName() + QStringLiteral(": No SQL statement available")).toStdString());
  Session* session = Session::find(sessionName_);
  if (!session)
    throw DataError(QStringLiteral("%1: no existe una sesión activa llamada \"%2\"")
                        .arg(objectName(), sessionName_)
                        .toStdString());
  std::shared_ptr<const engine::ResultSet> result =
      session->engine().execute(databaseName_.toStdString(), text.toStdString(), session->passwords());

  result_ = std::move(result);
  defs_.clear();
  fields_.clear();
  decoded_.assign(result_->columnCount(), {});
  for (std::size_t i = 0; i < result_->columnCount(); ++i) {
    const engine::ResultColumn& c = result_->columns[i];
    defs_.push_back({QString::fromStdString(c.name), toFieldType(c.type), c.size});
    fields_.emplace_back(this, static_cast<int>(i));
  }
  cursor_ = 0;
  emit structureChanged();
}

void Query::Close() {
  if (!Active()) return;
  result_.reset();
  defs_.clear();
  fields_.clear();
  decoded_.clear();
  cursor_ = 0;
  emit structureChanged();
}

void Query::requireOpen(const char* operation) const {
  if (!Active())
    throw DataError(QStringLiteral("%1: no se puede %2: el conjunto de datos está cerrado")
                        .arg(objectName(), QString::fromUtf8(operation))
                        .toStdString());
}

void Query::First() {
  requireOpen("ir al primer registro");
  cursor_ = 0;
}

void Query::Next() {
  requireOpen("avanzar al siguiente registro");
  if (cursor_ < rowCount()) ++cursor_;
}

bool Query::Eof() const { return !Active() || cursor_ >= rowCount(); }

int Query::RecordCount() const {
  requireOpen("contar los registros");
  return rowCount();
}

QueryField* Query::FieldByName(const QString& name) {
  const int i = fieldIndex(name);
  return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

int Query::fieldCount() const { return static_cast<int>(defs_.size()); }

FieldDef Query::field(int index) const { return defs_.at(static_cast<std::size_t>(index)); }

int Query::rowCount() const { return result_ ? static_cast<int>(result_->rowCount) : 0; }

bool Query::isNull(int row, int field) const {
  return result_->columns[static_cast<std::size_t>(field)].isNull(static_cast<std::size_t>(row));
}

const QString& Query::decodedText(int row, int field) const {
  const engine::ResultColumn& c = result_->columns[static_cast<std::size_t>(field)];
  const engine::Column* column = c.source ? c.source : c.computed.get();
  std::size_t physical = static_cast<std::size_t>(row);
  if (c.source && c.rowMap) physical = (*c.rowMap)[physical];
  std::vector<QString>& cache = decoded_[static_cast<std::size_t>(field)];
  if (cache.empty()) {
    const std::vector<std::string>& dict = column->dictionary();
    cache.reserve(dict.size() + 1);
    for (const std::string& s : dict) cache.push_back(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    cache.emplace_back();  // for rows without a partner
  }
  if (physical == engine::ResultColumn::kNoRow) return cache.back();
  return cache[column->codeAt(physical)];
}

QVariant Query::value(int row, int field) const {
  const engine::ResultColumn& c = result_->columns[static_cast<std::size_t>(field)];
  const std::size_t r = static_cast<std::size_t>(row);
  if (c.isNull(r)) return {};
  switch (c.type) {
    case engine::DataType::Text: return decodedText(row, field);
    case engine::DataType::Integer: return QVariant::fromValue<qint64>(c.intAt(r));
    case engine::DataType::Float: return c.floatAt(r);
    case engine::DataType::Date: return dateFromDays(c.intAt(r));
    case engine::DataType::Time: return QTime::fromMSecsSinceStartOfDay(static_cast<int>(c.intAt(r)));
    case engine::DataType::Timestamp: {
      const qint64 ms = c.intAt(r);
      const qint64 days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
      const qint64 rest = ms - days * 86400000;
      return QDateTime(dateFromDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
    }
    case engine::DataType::Logical: return c.intAt(r) != 0;
  }
  return {};
}

QString Query::displayText(int row, int field) const {
  const engine::ResultColumn& c = result_->columns[static_cast<std::size_t>(field)];
  if (c.type == engine::DataType::Text) return decodedText(row, field);
  return Dataset::displayText(row, field);
}

bool Query::cellValue(int row, int field, CellValue& out) const {
  const engine::ResultColumn& c = result_->columns[static_cast<std::size_t>(field)];
  const std::size_t r = static_cast<std::size_t>(row);
  if (c.isNull(r)) {
    out.kind = CellValue::Null;
    return true;
  }
  switch (c.type) {
    case engine::DataType::Text:
      out.kind = CellValue::Text;
      out.text = decodedText(row, field);
      return true;
    case engine::DataType::Integer:
      out.kind = CellValue::Integer;
      out.integer = c.intAt(r);
      return true;
    case engine::DataType::Float:
      out.kind = CellValue::Float;
      out.number = c.floatAt(r);
      return true;
    case engine::DataType::Date:  // days since 1970-01-01, as CellValue counts them
      out.kind = CellValue::Date;
      out.integer = c.intAt(r);
      return true;
    case engine::DataType::Time:
      out.kind = CellValue::Time;
      out.integer = c.intAt(r);
      return true;
    case engine::DataType::Logical:
      out.kind = CellValue::Boolean;
      out.integer = c.intAt(r) != 0;
      return true;
    case engine::DataType::Timestamp:  // a local date and time: value() and displayText() say it
      return false;
  }
  return false;
}

// QueryField -----------------------------------------------------------------

QString QueryField::FieldName() const { return query_->field(index_).name; }

FieldType QueryField::DataType() const { return query_->field(index_).type; }

bool QueryField::IsNull() const {
  if (query_->Eof()) return true;
  return query_->isNull(query_->RecNo(), index_);
}

QVariant QueryField::Value() const {
  if (query_->Eof()) return {};
  return query_->value(query_->RecNo(), index_);
}

QString QueryField::AsString() const {
  if (IsNull()) return QString();
  return query_->displayText(query_->RecNo(), index_);
}

qint64 QueryField::AsInteger() const {
  if (IsNull()) return 0;
  const QVariant v = Value();
  switch (DataType()) {
    case FieldType::Text: return strToInt(v.toString());
    case FieldType::Float: return static_cast<qint64>(std::nearbyint(v.toDouble()));
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    case FieldType::Date: return kEpoch.daysTo(v.toDate());
    default: return v.toLongLong();
  }
}

double QueryField::AsFloat() const {
  if (IsNull()) return 0.0;
  const QVariant v = Value();
  switch (DataType()) {
    case FieldType::Text: return strToFloat(v.toString());
    case FieldType::Boolean: return v.toBool() ? 1.0 : 0.0;
    case FieldType::Date: return static_cast<double>(kEpoch.daysTo(v.toDate()));
    default: return v.toDouble();
  }
}

}  // namespace tabulex::data
