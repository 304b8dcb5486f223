#pragma once
#include <QAbstractListModel>

#include "PageCache.h"

namespace tabulex {

class ReportPages;

// Small pictures of the pages for the list along the preview's side, painted
// only for the rows the list shows.
class ThumbnailModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ThumbnailModel(QObject* parent = nullptr) : QAbstractListModel(parent), cache_(40) {}

  void setPages(const ReportPages* pages);
  static constexpr int kHeight = 110;  // pixels of a thumbnail's height
  QSize thumbnailSize() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const ReportPages* pages_ = nullptr;
  mutable PageCache cache_;
};

}  // namespace tabulex
