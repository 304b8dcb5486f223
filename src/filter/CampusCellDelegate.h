#pragma once
#include <QStyledItemDelegate>
#include <functional>

namespace tabulex::filter {

// Draws the campus grid's cells: the toolkit's own drawing, adjusted by the
// window's drawing rule, and a vertical line at each cell's right edge (the
// grid shows vertical lines between columns only).
class CampusCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `rule` may change the option of a data cell (colours, font) before it is drawn.
  using DrawRule = std::function<void(QStyleOptionViewItem& option, int column)>;
  CampusCellDelegate(DrawRule rule, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  DrawRule rule_;
};

}  // namespace tabulex::filter
