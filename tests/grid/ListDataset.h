#pragma once
#include <vector>

#include "Dataset.h"

namespace tabulex::test {

// A data set whose fields and rows a test sets directly, announcing each
// change the way a query does (new fields) or a table does (new rows).
class ListDataset : public Dataset {
 public:
  bool active = true;
  std::vector<FieldDef> fields;
  std::vector<std::vector<QVariant>> rows;

  void setFields(std::vector<FieldDef> f) {
    fields = std::move(f);
    rows.clear();
    emit structureChanged();
  }
  void setActive(bool a) {
    active = a;
    emit structureChanged();
  }
  void addRow(std::vector<QVariant> row) {
    rows.push_back(std::move(row));
    emit rowsChanged();
  }

  bool isActive() const override { return active; }
  int fieldCount() const override { return active ? static_cast<int>(fields.size()) : 0; }
  FieldDef field(int i) const override { return fields.at(static_cast<size_t>(i)); }
  int rowCount() const override { return active ? static_cast<int>(rows.size()) : 0; }
  bool isNull(int r, int f) const override { return !value(r, f).isValid(); }
  QVariant value(int r, int f) const override { return rows.at(static_cast<size_t>(r)).at(static_cast<size_t>(f)); }
};

}  // namespace tabulex::test
