#pragma once
#include <QString>
#include <QStringView>

#include "CellDisplayText.h"
#include "GridContent.h"

namespace tabulex {

// The display texts of a grid's cells, one after another, without a QString
// per cell where the data set offers its cells typed (Dataset::cellValue).
// The same texts as GridContent::text. One per thread.
class GridCellText {
 public:
  explicit GridCellText(const GridContent& content) : content_(content) {}

  // Valid until the next call.
  QStringView operator()(int row, int column) {
    if (content_.dataset->cellValue(content_.rows[static_cast<std::size_t>(row)],
                                    content_.columns[static_cast<std::size_t>(column)].field, cell_))
      return format_(cell_);
    slow_ = content_.text(row, column);
    return slow_;
  }

 private:
  const GridContent& content_;
  CellValue cell_;
  CellDisplayText format_;
  QString slow_;
};

}  // namespace tabulex
