#pragma once
#include <QStringList>
#include <vector>

#include "Dataset.h"

namespace tabulex {

// A read-only table of texts: the cells of a report read back from its file,
// shown exactly as they were printed.
class TextTable : public Dataset {
 public:
  TextTable(std::vector<FieldDef> fields, int rows) : fields_(std::move(fields)), rows_(rows) {
    cells_.reserve(static_cast<size_t>(rows) * fields_.size());
  }
  void append(const QString& cell) { cells_.push_back(cell); }

  bool isActive() const override { return true; }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldDef field(int index) const override { return fields_[index]; }
  int rowCount() const override { return rows_; }
  bool isNull(int row, int field) const override { return text(row, field).isEmpty(); }
  QVariant value(int row, int field) const override { return text(row, field); }
  QString displayText(int row, int field) const override { return text(row, field); }

 private:
  const QString& text(int row, int field) const { return cells_[static_cast<size_t>(row) * fields_.size() + field]; }

  std::vector<FieldDef> fields_;
  int rows_;
  std::vector<QString> cells_;
};

}  // namespace tabulex
