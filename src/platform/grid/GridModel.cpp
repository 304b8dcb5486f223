#include "GridModel.h"

namespace tabulex {

void GridModel::reset(const Dataset* dataset, std::vector<int> fields, QStringList captions, const std::vector<int>* rows) {
  beginResetModel();
  dataset_ = dataset;
  fields_ = std::move(fields);
  captions_ = std::move(captions);
  rows_ = rows;
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !rows_ || !dataset_) return 0;
  return static_cast<int>(rows_->size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !dataset_ || !rows_) return QVariant();
  const int field = fields_[static_cast<size_t>(index.column())];
  if (field < 0 || index.row() >= static_cast<int>(rows_->size())) return QVariant();
  const int row = (*rows_)[static_cast<size_t>(index.row())];
  // Between a change notice and the coalesced refresh the data set may hold
  // fewer rows than the view still lists.
  if (row >= dataset_->rowCount()) return QVariant();
  if (role == Qt::DisplayRole) return dataset_->displayText(row, field);
  if (role == Qt::TextAlignmentRole) {
    const FieldType type = dataset_->field(field).type;
    const bool number = type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float;
    return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size()) {
    return captions_[section];
  }
  return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace tabulex
