#pragma once
#include <QString>
#include <QVariant>

#include "Dataset.h"

namespace tabulex::data {

class Query;

// One result column of an open query, read at the query's current record.
class QueryField {
 public:
  QueryField(const Query* query, int index) : query_(query), index_(index) {}

  QString FieldName() const;
  FieldType DataType() const;
  int index() const { return index_; }

  bool IsNull() const;
  QString AsString() const;  // "" for null
  qint64 AsInteger() const;  // 0 for null; text converted by the integer rule
  double AsFloat() const;    // 0 for null
  QVariant Value() const;

 private:
  const Query* query_;
  int index_;
};

}  // namespace tabulex::data
