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

// One cell's typed value without a QVariant, for readers of many cells
// (copy, export), filled by Dataset::cellValue.
struct CellValue {
  enum Kind : unsigned char { Null, Text, Integer, Float, Date, Time, Boolean };
  Kind kind = Null;
  // Text: the data set's own text, valid while the data set is unchanged.
  QStringView text;
  // Integer; Boolean as 0 or 1; Date as days since 1970-01-01; Time as
  // milliseconds since midnight.
  qint64 integer = 0;
  double number = 0;  // Float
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
  // The cell as a CellValue, whose display text (CellDisplayText) is displayText's
  // and whose number or date is value()'s; false when the data set does not
  // offer it for this cell (the default): then value() and displayText() it is.
  // May be called from several threads at once once every column has been
  // read once.
  virtual bool cellValue(int /*row*/, int /*field*/, CellValue& /*out*/) const { return false; }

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
