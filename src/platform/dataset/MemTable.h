#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "Dataset.h"

namespace tabulex {

class MemTable;

// A handle on one field of a MemTable's current row, in the manner of the
// field objects the summary code reads and writes (AsString, AsInteger, ...).
class MemField {
 public:
  MemField(MemTable* table, int index) : table_(table), index_(index) {}
  bool IsNull() const;
  QString AsString() const;   // "" when null
  qint64 AsInteger() const;   // 0 when null
  double AsFloat() const;     // 0 when null
  QVariant Value() const;
  // Setters need the row in insert or edit state (Append / Edit).
  void SetAsString(const QString& text);  // integer fields convert the text, failing as StrToInt does
  void SetAsInteger(qint64 value);
  void SetAsFloat(double value);
  void Clear();               // null
  int index() const { return index_; }

 private:
  MemTable* table_;
  int index_;
};

// An in-memory table with named typed fields, a cursor, Append/Edit/Post and
// Locate on one or two key fields. Locate keeps a hash index per key-field set
// so a lookup costs O(1). Text longer than a field's size is cut when stored,
// unless the field was declared with `cutToSize` false (used for keys, which
// must keep their whole value to group correctly).
class MemTable : public Dataset {
  Q_OBJECT
 public:
  enum LocateOption { NoOptions = 0, CaseInsensitive = 1 };

  explicit MemTable(QObject* parent = nullptr);
  ~MemTable() override;

  // Field layout; only while closed.
  void addField(const QString& name, FieldType type, int size = 0, bool cutToSize = true);
  void open();    // CreateDataSet: open and empty
  void close();

  void EmptyDataSet();
  void First();
  void Next();
  bool Eof() const;
  int RecNo() const;  // current row index, -1 when there is none

  void Append();  // a new row, every field null, becomes current (insert state)
  void Edit();    // current row into edit state
  void Post();    // store the pending row; notifies views
  void Cancel();

  // Finds the first row whose key fields (names separated by ";", blanks
  // around names ignored) equal `values`; makes it current. Integer fields
  // compare by number, text fields by text (without case with CaseInsensitive).
  bool Locate(const QString& keyFields, const QVariantList& values, int options = NoOptions);

  MemField FieldByName(const QString& name);  // throws std::runtime_error naming a missing field

  // Dataset
  bool isActive() const override;
  int fieldCount() const override;
  FieldDef field(int index) const override;
  int rowCount() const override;
  bool isNull(int row, int field) const override;
  QVariant value(int row, int field) const override;

 private:
  friend class MemField;
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace tabulex
