#include "ChartView.h"

#include <QPainter>

#include "ChartLayout.h"
#include "ChartPainter.h"

namespace tabulex {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void ChartView::setChart(ChartModel model, QString printTitle) {
  model_ = std::move(model);
  printTitle_ = std::move(printTitle);
  stale_ = true;
  update();
}

void ChartView::clear() {
  model_.reset();
  stale_ = true;
  update();
}

const ChartScene& ChartView::scene() const {
  if (stale_) {
    scene_ = model_ ? ChartLayout::build(*model_, printTitle_, QSizeF(width(), height()).expandedTo(QSizeF(1, 1)))
                    : ChartScene();
    stale_ = false;
  }
  return scene_;
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  ChartPainter::paint(scene(), painter, QRectF(rect()));
  if (hasFocus()) {
    // Where Ctrl+C and the context menu key act.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stale_ = true;
}

}  // namespace tabulex
