#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace tabulex {

// Field types of the data sets the windows show.
enum class FieldType { Text, SmallInt, Integer, Float, Date, Time, DateTime, Boolean };

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;  // characters for Text; 0 otherwise
};

// A table of typed rows that grids, exports, printing and the summaries read:
// the query result (data::Query) and the in-memory tables (MemTable).
// Rows are addressed by index 0..rowCount()-1; nothing here copies rows.
class Dataset : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~Dataset() override = default;

  virtual bool isActive() const = 0;  // open
  virtual int fieldCount() const = 0;
  virtual FieldDef field(int index) const = 0;
  virtual int rowCount() const = 0;
  virtual bool isNull(int row, int field) const = 0;
  // Typed value: QString, qint64 (SmallInt, Integer), double, QDate, QTime,
  // QDateTime or bool. A null value is an invalid QVariant.
  virtual QVariant value(int row, int field) const = 0;
  // The text a grid shows for the cell; empty for null.
  virtual QString displayText(int row, int field) const;

  // Case-insensitive lookup; -1 when there is no such field.
  int fieldIndex(const QString& name) const;

 signals:
  // The field list changed (opened, closed, re-run): views rebuild columns.
  void structureChanged();
  // Rows were added, edited or removed: views refresh (they may coalesce).
  void rowsChanged();
};

// Display text of a typed value, the one formatting rule of the program:
// dates dd/MM/yyyy with the process-wide date separator, floats with up to 15
// significant digits, logical as "True"/"False".
QString formatDisplay(const QVariant& value, FieldType type);

}  // namespace tabulex
