#pragma once
#include <QAbstractTableModel>
#include <QPointer>

#include "Dataset.h"

namespace tabulex::filter {

// A read-only table model over a Dataset: one column per field, titled with
// the field's name, the cells' display texts. Empty while the data set is
// closed; resets whenever the data set reports a change.
class DatasetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DatasetTableModel(Dataset* dataset, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void reset();

  QPointer<Dataset> dataset_;
  // Sizes as of the last reset, so that views never see the data set change
  // under them between its notice and the reset.
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace tabulex::filter
