#include "ChartPainter.h"

#include "ChartFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace tabulex {

namespace {

// Hatch lines drawn as lines (not a brush pattern), so that their spacing
// scales with the chart on paper as on screen and matches the SVG's pattern:
// both are laid on the same grid of the scene's coordinates.
void hatch(QPainter& painter, const ChartItem& item) {
  const QRectF& r = item.rect;
  painter.fillRect(r, Qt::white);
  painter.save();
  painter.setClipRect(r, Qt::IntersectClip);
  painter.setPen(QPen(item.fill, 1, Qt::SolidLine, Qt::FlatCap));
  const double s = kHatchSpacing;
  if (item.hatch == ChartItem::Diagonal) {
    // Lines x + y = k s, rising to the right.
    for (double k = std::floor((r.left() + r.top()) / s); k * s <= r.right() + r.bottom(); ++k)
      painter.drawLine(QPointF(k * s - r.bottom(), r.bottom()), QPointF(k * s - r.top(), r.top()));
  } else {
    for (double k = std::ceil(r.left() / s); k * s <= r.right(); ++k)
      painter.drawLine(QPointF(k * s, r.top()), QPointF(k * s, r.bottom()));
    for (double k = std::ceil(r.top() / s); k * s <= r.bottom(); ++k)
      painter.drawLine(QPointF(r.left(), k * s), QPointF(r.right(), k * s));
  }
  painter.restore();
}

void text(QPainter& painter, const ChartItem& item) {
  const QFont font = ChartFont::font(item.family, static_cast<int>(std::lround(item.pixelSize)), item.bold, item.italic);
  painter.setFont(font);
  painter.setPen(item.color);
  const double width = QFontMetricsF(font).horizontalAdvance(item.text);
  const double dx = item.anchor == ChartItem::Start ? 0 : item.anchor == ChartItem::Middle ? -width / 2 : -width;
  painter.save();
  painter.translate(item.at);
  if (item.rotation != 0) painter.rotate(item.rotation);
  painter.drawText(QPointF(dx, 0), item.text);
  painter.restore();
}

}  // namespace

void ChartPainter::paint(const ChartScene& scene, QPainter& painter, const QRectF& target) {
  if (scene.size.isEmpty() || target.width() <= 0 || target.height() <= 0) return;
  const double scale = std::min(target.width() / scene.size.width(), target.height() / scene.size.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(target.center());
  painter.scale(scale, scale);
  painter.translate(-scene.size.width() / 2, -scene.size.height() / 2);
  for (const ChartItem& item : scene.items) {
    switch (item.kind) {
      case ChartItem::Rect:
        if (item.hatch != ChartItem::Solid)
          hatch(painter, item);
        else if (item.fill.isValid())
          painter.fillRect(item.rect, item.fill);
        if (item.strokeWidth > 0) {
          painter.setPen(QPen(item.stroke, item.strokeWidth));
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(item.rect);
        }
        break;
      case ChartItem::Line:
        painter.setPen(QPen(item.stroke, item.strokeWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(item.line);
        break;
      case ChartItem::Text: text(painter, item); break;
    }
  }
  painter.restore();
}

}  // namespace tabulex
