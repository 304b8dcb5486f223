#include "CampusCellDelegate.h"

#include <QApplication>
#include <QPainter>

namespace tabulex::filter {

CampusCellDelegate::CampusCellDelegate(DrawRule rule, QObject* parent) : QStyledItemDelegate(parent), rule_(std::move(rule)) {}

void CampusCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (rule_) rule_(opt, index.column());
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  painter->save();
  painter->setPen(option.palette.color(QPalette::Mid));
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  painter->restore();
}

}  // namespace tabulex::filter
