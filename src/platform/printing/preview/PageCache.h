#pragma once
#include <QHash>
#include <QImage>
#include <QList>

namespace tabulex {

class ReportPages;

// The page images of a preview at one scale: a page is painted the first time
// it is shown and kept among the last few used, so paging back and forth is
// instant and a long report never holds more than `capacity` images.
class PageCache {
 public:
  explicit PageCache(int capacity = 12) : capacity_(capacity) {}

  // Drops every image (new pages or a new scale).
  void reset(const ReportPages* pages, double pixelsPerDot);
  const QImage& image(int index);
  int size() const { return static_cast<int>(images_.size()); }
  // Pages painted since the cache was made (for tests of laziness).
  int paintedCount() const { return painted_; }

  // One page painted at `pixelsPerDot` device pixels per report unit, on white:
  // exactly what the preview shows.
  static QImage render(const ReportPages& pages, int index, double pixelsPerDot);

 private:
  const ReportPages* pages_ = nullptr;
  double scale_ = 1;
  int capacity_;
  int painted_ = 0;
  QHash<int, QImage> images_;
  QList<int> order_;  // least recently used first
};

}  // namespace tabulex
