#pragma once
// A small data set and the grid content a view would take from it.
#include <QString>
#include <QVariant>
#include <vector>

#include "Dataset.h"
#include "GridContent.h"

namespace tabulex::test {

// Cells read "rNNcMM" (row and field, 1-based, two digits); the last field is
// an integer, the row number times ten.
class SampleTable : public Dataset {
 public:
  SampleTable(int rows, int textFields) : rows_(rows), textFields_(textFields) {}

  bool isActive() const override { return true; }
  int fieldCount() const override { return textFields_ + 1; }
  FieldDef field(int index) const override {
    if (index == textFields_) return {QStringLiteral("Total"), FieldType::Integer, 0};
    return {QStringLiteral("Col%1").arg(index + 1, 2, 10, QLatin1Char('0')), FieldType::Text, 20};
  }
  int rowCount() const override { return rows_; }
  bool isNull(int, int) const override { return false; }
  QVariant value(int row, int field) const override {
    if (field == textFields_) return QVariant::fromValue<qint64>((row + 1) * 10);
    return cell(row, field);
  }
  static QString cell(int row, int field) {
    return QStringLiteral("r%1c%2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(field + 1, 2, 10, QLatin1Char('0'));
  }

 private:
  int rows_;
  int textFields_;
};

// Every field as a column of `width` pixels, every row in table order.
inline GridContent wholeGrid(const Dataset& table, int width = 80) {
  GridContent grid;
  grid.dataset = &table;
  for (int f = 0; f < table.fieldCount(); ++f) {
    grid.columns.push_back({table.field(f).name, f, table.field(f).type, width});
  }
  for (int r = 0; r < table.rowCount(); ++r) grid.rows.push_back(r);
  return grid;
}

}  // namespace tabulex::test
