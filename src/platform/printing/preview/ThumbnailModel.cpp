#include "ThumbnailModel.h"

#include <QPixmap>

#include "PageGeometry.h"
#include "ReportPages.h"

namespace tabulex {

void ThumbnailModel::setPages(const ReportPages* pages) {
  beginResetModel();
  pages_ = pages;
  cache_.reset(pages, pages ? kHeight / pages->geometry().paper.height() : 1);
  endResetModel();
}

QSize ThumbnailModel::thumbnailSize() const {
  if (!pages_) return {kHeight, kHeight};
  const QSizeF paper = pages_->geometry().paper;
  return QSize(static_cast<int>(kHeight * paper.width() / paper.height()), kHeight);
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !pages_ ? 0 : pages_->pageCount();
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!pages_ || !index.isValid()) return {};
  if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
  if (role == Qt::DecorationRole) return QPixmap::fromImage(cache_.image(index.row()));
  if (role == Qt::SizeHintRole) return thumbnailSize() + QSize(16, 24);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignHCenter | Qt::AlignBottom);
  return {};
}

}  // namespace tabulex
