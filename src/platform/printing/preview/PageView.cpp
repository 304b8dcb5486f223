#include "PageView.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "PageGeometry.h"
#include "ReportPages.h"

namespace tabulex {

namespace {

constexpr int kGap = 12;
constexpr int kGrip = 4;  // pixels either side of a margin line that pick it up
const int kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("PageView"));
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  verticalScrollBar()->setSingleStep(40);
  horizontalScrollBar()->setSingleStep(40);
}

void PageView::setPages(const ReportPages* pages, int page) {
  pages_ = pages;
  current_ = 0;
  relayout();
  goToPage(page);
}

void PageView::setZoom(ZoomMode mode, int percent) {
  mode_ = mode;
  percent_ = std::clamp(percent, 10, 400);
  const int keep = current_;
  relayout();
  goToPage(keep);
  emit zoomChanged();
}

int PageView::zoomPercent() const {
  return static_cast<int>(std::lround(scale_ * PageGeometry::kDotsPerInch / logicalDpiX() * 100));
}

void PageView::zoomBy(int steps) {
  const int now = zoomPercent();
  int next = now;
  if (steps > 0) {
    for (int z : kZoomSteps) {
      if (z > now) {
        next = z;
        break;
      }
    }
  } else {
    for (int z : kZoomSteps) {
      if (z < now) next = z;
    }
  }
  setZoom(Percent, next);
}

void PageView::setColumns(int columns) {
  columns_ = std::max(1, columns);
  const int keep = current_;
  relayout();
  goToPage(keep);
}

void PageView::setMarginLines(bool shown, const QColor& color) {
  marginsShown_ = shown;
  marginColor_ = color;
  viewport()->update();
}

QSize PageView::pageSize() const {
  if (!pages_) return {};
  const QSizeF paper = pages_->geometry().paper;
  return QSize(std::max(1, static_cast<int>(std::lround(paper.width() * scale_))),
               std::max(1, static_cast<int>(std::lround(paper.height() * scale_))));
}

int PageView::rowCount() const {
  if (!pages_) return 0;
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  return (pages_->pageCount() + cols - 1) / cols;
}

void PageView::relayout() {
  if (!pages_) {
    cache_.reset(nullptr, scale_);
    viewport()->update();
    return;
  }
  const QSizeF paper = pages_->geometry().paper;
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  const QSize area = viewport()->size();
  const double widthFit = (area.width() - kGap * (cols + 1) - 2) / (cols * paper.width());
  double scale = scale_;
  switch (mode_) {
    case WholePage:
      scale = std::min(widthFit, (area.height() - 2 * kGap) / paper.height());
      break;
    case PageWidth:
      scale = widthFit;
      break;
    case Percent:
      scale = percent_ / 100.0 * logicalDpiX() / PageGeometry::kDotsPerInch;
      break;
  }
  scale = std::max(scale, 0.005);
  if (std::abs(scale - scale_) > 1e-9 || cache_.size() == 0) {
    scale_ = scale;
  }
  cache_.reset(pages_, scale_);
  const QSize page = pageSize();
  const qint64 width = static_cast<qint64>(cols) * (page.width() + kGap) + kGap;
  const qint64 height = static_cast<qint64>(rowCount()) * (page.height() + kGap) + kGap;
  settingScroll_ = true;
  horizontalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, width - area.width())));
  horizontalScrollBar()->setPageStep(area.width());
  verticalScrollBar()->setRange(
      0, static_cast<int>(std::min<qint64>(INT_MAX, std::max<qint64>(0, height - area.height()))));
  verticalScrollBar()->setPageStep(area.height());
  settingScroll_ = false;
  viewport()->update();
}

QRect PageView::pageRect(int index) const {
  if (!pages_) return {};
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  const QSize page = pageSize();
  const int width = cols * (page.width() + kGap) + kGap;
  const int offset = width < viewport()->width() ? (viewport()->width() - width) / 2 : 0;
  const qint64 x =
      offset + kGap + static_cast<qint64>(index % cols) * (page.width() + kGap) - horizontalScrollBar()->value();
  const qint64 y = kGap + static_cast<qint64>(index / cols) * (page.height() + kGap) - verticalScrollBar()->value();
  return QRect(static_cast<int>(x), static_cast<int>(y), page.width(), page.height());
}

void PageView::goToPage(int index) {
  if (!pages_) return;
  index = std::clamp(index, 0, std::max(0, pages_->pageCount() - 1));
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  const qint64 top = static_cast<qint64>(index / cols) * (pageSize().height() + kGap);
  settingScroll_ = true;
  verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(top, INT_MAX)));
  settingScroll_ = false;
  viewport()->update();
  if (index != current_) {
    current_ = index;
    emit currentPageChanged(current_);
  }
}

void PageView::scrollContentsBy(int, int) {
  viewport()->update();
  if (settingScroll_ || !pages_) return;
  // The current page is the first of the row at the top quarter of the view.
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  const int rowHeight = pageSize().height() + kGap;
  int row =
      static_cast<int>((static_cast<qint64>(verticalScrollBar()->value()) + viewport()->height() / 4) / rowHeight);
  if (verticalScrollBar()->value() == verticalScrollBar()->maximum() && verticalScrollBar()->maximum() > 0) {
    row = rowCount() - 1;
  }
  row = std::clamp(row, 0, std::max(0, rowCount() - 1));
  if (row != current_ / cols) {
    current_ = std::min(row * cols, pages_->pageCount() - 1);
    emit currentPageChanged(current_);
  }
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int keep = current_;
  relayout();
  goToPage(keep);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (!pages_ || pages_->pageCount() == 0) return;
  const int cols = std::min(columns_, pages_->pageCount());
  const int rowHeight = pageSize().height() + kGap;
  const int firstRow = std::max(0, (verticalScrollBar()->value() - kGap) / rowHeight);
  const int lastRow = std::min(rowCount() - 1, (verticalScrollBar()->value() + viewport()->height()) / rowHeight);
  const PageGeometry& g = pages_->geometry();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int index = row * cols + col;
      if (index >= pages_->pageCount()) break;
      const QRect rect = pageRect(index);
      if (!rect.intersects(viewport()->rect())) continue;
      painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 90));
      painter.drawImage(rect.topLeft(), cache_.image(index));
      painter.setPen(Qt::black);
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
      if (!marginsShown_) continue;
      QPen pen(marginColor_, 1, Qt::DashLine);
      painter.setPen(pen);
      QRectF content = g.content;
      if (index == dragPage_ && dragSide_ >= 0) {
        if (dragSide_ == Left) content.setLeft(dragDots_);
        if (dragSide_ == Top) content.setTop(dragDots_);
        if (dragSide_ == Right) content.setRight(g.paper.width() - dragDots_);
        if (dragSide_ == Bottom) content.setBottom(g.paper.height() - dragDots_);
      }
      const double s = scale_;
      const double left = rect.left() + content.left() * s, right = rect.left() + content.right() * s;
      const double top = rect.top() + content.top() * s, bottom = rect.top() + content.bottom() * s;
      painter.drawLine(QPointF(left, rect.top()), QPointF(left, rect.bottom()));
      painter.drawLine(QPointF(right, rect.top()), QPointF(right, rect.bottom()));
      painter.drawLine(QPointF(rect.left(), top), QPointF(rect.right(), top));
      painter.drawLine(QPointF(rect.left(), bottom), QPointF(rect.right(), bottom));
    }
  }
}

int PageView::marginLine(int index, Side side) const {
  const QRect rect = pageRect(index);
  const QRectF content = pages_->geometry().content;
  switch (side) {
    case Left:
      return rect.left() + static_cast<int>(std::lround(content.left() * scale_));
    case Right:
      return rect.left() + static_cast<int>(std::lround(content.right() * scale_));
    case Top:
      return rect.top() + static_cast<int>(std::lround(content.top() * scale_));
    case Bottom:
      return rect.top() + static_cast<int>(std::lround(content.bottom() * scale_));
  }
  return 0;
}

int PageView::pageAt(const QPoint& pos) const {
  if (!pages_) return -1;
  const int cols = std::min(columns_, std::max(1, pages_->pageCount()));
  const int rowHeight = pageSize().height() + kGap;
  const int row = (verticalScrollBar()->value() + pos.y()) / rowHeight;
  for (int col = 0; col < cols; ++col) {
    const int index = row * cols + col;
    if (index < pages_->pageCount() && pageRect(index).contains(pos)) return index;
  }
  return -1;
}

int PageView::marginHit(int page, const QPoint& pos) const {
  if (page < 0 || !marginsShown_) return -1;
  if (std::abs(pos.x() - marginLine(page, Left)) <= kGrip) return Left;
  if (std::abs(pos.x() - marginLine(page, Right)) <= kGrip) return Right;
  if (std::abs(pos.y() - marginLine(page, Top)) <= kGrip) return Top;
  if (std::abs(pos.y() - marginLine(page, Bottom)) <= kGrip) return Bottom;
  return -1;
}

double PageView::dotsFromEdge(int side, int page, const QPoint& pos) const {
  const QRect rect = pageRect(page);
  const QSizeF paper = pages_->geometry().paper;
  const QRectF content = pages_->geometry().content;
  const double x = (pos.x() - rect.left()) / scale_, y = (pos.y() - rect.top()) / scale_;
  // A margin stays on the sheet and short of the opposite one.
  switch (side) {
    case Left:
      return std::clamp(x, 0.0, content.right() - 1);
    case Right:
      return std::clamp(paper.width() - x, 0.0, paper.width() - content.left() - 1);
    case Top:
      return std::clamp(y, 0.0, content.bottom() - 1);
    default:
      return std::clamp(paper.height() - y, 0.0, paper.height() - content.top() - 1);
  }
}

QString PageView::marginStatus(int side, double dots) const {
  static const char* names[] = {"Margen izquierdo", "Margen superior", "Margen derecho", "Margen inferior"};
  const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
  const QString value = inches_ ? spanish.toString(dots / PageGeometry::kDotsPerInch, 'f', 2) + QStringLiteral(" pulg.")
                                : spanish.toString(PageGeometry::toMillimetres(dots), 'f', 1) + QStringLiteral(" mm");
  return QString::fromUtf8(names[side]) + QStringLiteral(": ") + value;
}

void PageView::mousePressEvent(QMouseEvent* event) {
  const int page = pageAt(event->pos());
  const int side = event->button() == Qt::LeftButton ? marginHit(page, event->pos()) : -1;
  if (side < 0) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  dragSide_ = side;
  dragPage_ = page;
  dragDots_ = dotsFromEdge(side, page, event->pos());
  emit marginDragging(marginStatus(side, dragDots_));
  viewport()->update();
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
  if (dragSide_ >= 0) {
    dragDots_ = dotsFromEdge(dragSide_, dragPage_, event->pos());
    emit marginDragging(marginStatus(dragSide_, dragDots_));
    viewport()->update();
    return;
  }
  const int side = marginHit(pageAt(event->pos()), event->pos());
  viewport()->setCursor(side == Left || side == Right ? Qt::SplitHCursor
                        : side >= 0                   ? Qt::SplitVCursor
                                                      : Qt::ArrowCursor);
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
  if (dragSide_ < 0) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  const int side = dragSide_;
  const double dots = dotsFromEdge(side, dragPage_, event->pos());
  dragSide_ = -1;
  dragPage_ = -1;
  viewport()->update();
  emit marginDragging(QString());
  emit marginMoved(side, static_cast<int>(std::lround(PageGeometry::toMillimetres(dots) * 1000)));
}

void PageView::keyPressEvent(QKeyEvent* event) {
  const int cols = std::min(columns_, std::max(1, pages_ ? pages_->pageCount() : 1));
  switch (event->key()) {
    case Qt::Key_PageDown:
      goToPage(current_ + cols);
      return;
    case Qt::Key_PageUp:
      goToPage(current_ - cols);
      return;
    case Qt::Key_Home:
      goToPage(0);
      return;
    case Qt::Key_End:
      goToPage(pages_ ? pages_->pageCount() - 1 : 0);
      return;
    case Qt::Key_Plus:
      if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(1);
        return;
      }
      break;
    case Qt::Key_Minus:
      if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(-1);
        return;
      }
      break;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void PageView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int delta = event->angleDelta().y();
    if (delta != 0) zoomBy(delta > 0 ? 1 : -1);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

}  // namespace tabulex
