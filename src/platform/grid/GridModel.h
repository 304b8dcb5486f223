#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

#include "Dataset.h"

namespace tabulex {

// A table model over a data set that copies nothing: the view's columns are
// field indices (-1 for a column whose field is missing) and its rows an
// index vector owned by the view (filtered and sorted elsewhere). Cells are
// asked from the data set as they are painted.
class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces everything in one model reset.
  void reset(const Dataset* dataset, std::vector<int> fields, QStringList captions, const std::vector<int>* rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QPointer<const Dataset> dataset_;
  std::vector<int> fields_;
  QStringList captions_;
  const std::vector<int>* rows_ = nullptr;
};

}  // namespace tabulex
