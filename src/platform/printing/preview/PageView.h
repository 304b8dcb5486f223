#pragma once
#include <QAbstractScrollArea>
#include <QColor>

#include "PageCache.h"

namespace tabulex {

class ReportPages;

// The pages of a preview, one or several side by side, at a zoom. Where pages
// sit is arithmetic (all pages have one size); only the pages in view are
// painted, through a small cache. The margin lines show on each page and can
// be dragged: the view reports the new margin when the mouse is released.
class PageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  enum ZoomMode { WholePage, PageWidth, Percent };
  enum Side { Left, Top, Right, Bottom };

  explicit PageView(QWidget* parent = nullptr);

  // The pages shown (not owned); the view keeps its zoom and goes to `page`.
  void setPages(const ReportPages* pages, int page = 0);
  void setZoom(ZoomMode mode, int percent = 100);
  ZoomMode zoomMode() const { return mode_; }
  // The zoom in effect, in percent of the paper's real size.
  int zoomPercent() const;
  void zoomBy(int steps);  // + larger, - smaller
  void setColumns(int columns);
  int columns() const { return columns_; }

  int currentPage() const { return current_; }
  void goToPage(int index);

  void setMarginLines(bool shown, const QColor& color);
  bool marginLinesShown() const { return marginsShown_; }
  // How a margin being dragged is named in the status line.
  void setInches(bool inches) { inches_ = inches; }

  const PageCache& cache() const { return cache_; }
  // Screen rectangle of a page in viewport coordinates.
  QRect pageRect(int index) const;
  // Viewport position of a margin line of a page (x for Left/Right, y for Top/Bottom).
  int marginLine(int index, Side side) const;
  double pixelsPerDot() const { return scale_; }

 signals:
  void currentPageChanged(int index);
  void zoomChanged();
  void marginDragging(const QString& status);
  // A margin was dragged and released: its new width in thousandths of a mm.
  void marginMoved(int side, int thousandths);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void relayout();
  QSize pageSize() const;
  int rowCount() const;
  int pageAt(const QPoint& pos) const;
  int marginHit(int page, const QPoint& pos) const;  // a Side, or -1
  QString marginStatus(int side, double dots) const;
  double dotsFromEdge(int side, int page, const QPoint& pos) const;

  const ReportPages* pages_ = nullptr;
  PageCache cache_;
  ZoomMode mode_ = WholePage;
  int percent_ = 100;
  int columns_ = 1;
  double scale_ = 0.08;  // device pixels per report unit
  int current_ = 0;
  bool marginsShown_ = true;
  QColor marginColor_ = QColor(0x40, 0x70, 0xd0);
  bool inches_ = false;
  int dragSide_ = -1;
  int dragPage_ = -1;
  double dragDots_ = 0;  // width of the dragged margin
  bool settingScroll_ = false;
};

}  // namespace tabulex
