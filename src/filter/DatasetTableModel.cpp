#include "DatasetTableModel.h"

namespace tabulex::filter {

DatasetTableModel::DatasetTableModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset) {
  connect(dataset, &Dataset::structureChanged, this, &DatasetTableModel::reset);
  connect(dataset, &Dataset::rowsChanged, this, &DatasetTableModel::reset);
  reset();
}

void DatasetTableModel::reset() {
  beginResetModel();
  const bool open = dataset_ && dataset_->isActive();
  rows_ = open ? dataset_->rowCount() : 0;
  columns_ = open ? dataset_->fieldCount() : 0;
  endResetModel();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
  return dataset_->displayText(index.row(), index.column());
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
  return dataset_->field(section).name;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace tabulex::filter
