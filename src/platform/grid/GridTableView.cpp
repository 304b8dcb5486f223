#include "GridTableView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tabulex {

namespace {

// Rows are selected whole: no cell shows a focus frame.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
  }
};

}  // namespace

QString GridTableView::noDataText() { return QStringLiteral("<Sin datos>"); }

GridTableView::GridTableView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new RowDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);  // the view sorts its row vector itself
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // A fixed row height lets the view place millions of rows without
  // measuring them.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->hide();
}

void GridTableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (model() && model()->rowCount() > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, noDataText());
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
  const bool copy = event->matches(QKeySequence::Copy) ||
                    (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier);
  if (copy) {
    emit copyRequested();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridTableView::contextMenuEvent(QContextMenuEvent* event) {
  if (!popup_) return QTableView::contextMenuEvent(event);
  popup_->popup(event->globalPos());
  event->accept();
}

}  // namespace tabulex
