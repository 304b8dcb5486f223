#include "PageCache.h"

#include <QPainter>
#include <cmath>

#include "PageGeometry.h"
#include "ReportPages.h"

namespace tabulex {

void PageCache::reset(const ReportPages* pages, double pixelsPerDot) {
  pages_ = pages;
  scale_ = pixelsPerDot;
  images_.clear();
  order_.clear();
}

const QImage& PageCache::image(int index) {
  auto found = images_.find(index);
  if (found != images_.end()) {
    order_.removeOne(index);
    order_.append(index);
    return *found;
  }
  while (images_.size() >= capacity_ && !order_.isEmpty()) images_.remove(order_.takeFirst());
  ++painted_;
  order_.append(index);
  return *images_.insert(index, pages_ ? render(*pages_, index, scale_) : QImage());
}

QImage PageCache::render(const ReportPages& pages, int index, double pixelsPerDot) {
  const QSizeF paper = pages.geometry().paper;
  const QSize size(std::max(1, static_cast<int>(std::lround(paper.width() * pixelsPerDot))),
                   std::max(1, static_cast<int>(std::lround(paper.height() * pixelsPerDot))));
  QImage image(size, QImage::Format_RGB32);
  // The image counts as a sheet at the report's resolution, so that anything
  // painted with point sizes (a chart) comes out as on paper, then scaled.
  const int dotsPerMeter = static_cast<int>(std::lround(PageGeometry::kDotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  painter.scale(pixelsPerDot, pixelsPerDot);
  pages.paintPage(painter, index);
  return image;
}

}  // namespace tabulex
