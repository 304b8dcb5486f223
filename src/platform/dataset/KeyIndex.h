#pragma once
#include <QString>
#include <QVariant>
#include <unordered_map>
#include <vector>

#include "Dataset.h"

namespace tabulex {

// Where a KeyIndex reads the stored cells of the rows it indexes.
class KeyCells {
 public:
  virtual ~KeyCells() = default;
  virtual const QVariant& keyCell(int row, int field) const = 0;
};

// One value of a key, made comparable: numbers by value (3 and 3.0 alike),
// text as stored (a null text counts as empty), other types by their ISO text.
struct KeyValue {
  enum Kind { Null, Integral, Real, Text, Other };
  Kind kind = Null;
  qint64 integral = 0;
  double real = 0;
  QString text;
};

// Hash index over one set of key fields of a row-appending table: finds the
// first row whose key equals given values in O(1), optionally ignoring case.
// Rows are appended with add(); an edit of a key field must invalidate().
// No key strings are built: hashes fold case on the fly and candidates are
// compared field by field.
class KeyIndex {
 public:
  KeyIndex(std::vector<int> fields, std::vector<FieldType> types, bool caseInsensitive);

  const std::vector<int>& fields() const { return fields_; }
  bool caseInsensitive() const { return caseInsensitive_; }
  bool isBuilt() const { return built_; }

  void invalidate() { built_ = false; }
  void reset();  // an empty, valid index (after the table was emptied)
  void build(const KeyCells& cells, int rowCount);
  void add(const KeyCells& cells, int row);

  // Converts search values for this index's fields; false when one cannot
  // equal any stored value (a text that is no number for a number field).
  bool normalize(const QVariantList& values, std::vector<KeyValue>& out) const;
  // The first row with that key, -1 when none.
  int find(const KeyCells& cells, const std::vector<KeyValue>& key) const;

  // True when the row's stored key differs from `key`.
  bool rowDiffers(const KeyCells& cells, int row, const std::vector<KeyValue>& key) const;
  void rowKey(const KeyCells& cells, int row, std::vector<KeyValue>& out) const;

 private:
  struct Chain {
    int head;
    int tail;
  };
  quint64 hash(const std::vector<KeyValue>& key) const;
  bool equal(const KeyValue& a, const KeyValue& b) const;
  bool cellEquals(size_t i, const QVariant& cell, const KeyValue& key) const;

  std::vector<int> fields_;
  std::vector<FieldType> types_;
  bool caseInsensitive_;
  bool built_ = false;
  std::unordered_map<quint64, Chain> chains_;
  std::vector<int> next_;  // per row: the next row of the same hash, -1 at the end
};

}  // namespace tabulex
