#pragma once
#include <QString>
#include <QVariant>
#include <vector>

#include "Dataset.h"

namespace tabulex {

// What a grid shows, taken at one moment, for copy, export and print: the
// visible columns in display order and the rows in view order (after the
// filter row, in the sort order), as indices into the data set. No copies of
// the data.
struct GridContent {
  struct Column {
    QString caption;
    int field = -1;          // index into the data set's fields
    FieldType type = FieldType::Text;
    int width = 64;          // on-screen width in pixels
  };

  const Dataset* dataset = nullptr;
  std::vector<Column> columns;
  std::vector<int> rows;

  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const { return static_cast<int>(columns.size()); }
  QString text(int row, int column) const { return dataset->displayText(rows[row], columns[column].field); }
  QVariant value(int row, int column) const { return dataset->value(rows[row], columns[column].field); }
  bool isNull(int row, int column) const { return dataset->isNull(rows[row], columns[column].field); }
};

}  // namespace tabulex
