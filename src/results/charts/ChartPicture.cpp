#include "ChartPicture.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "ChartLayout.h"
#include "ChartPainter.h"
#include "ChartSvgWriter.h"

namespace tabulex {

ChartPicture::ChartPicture(ChartModel model, QString printTitle)
    : model_(std::move(model)), printTitle_(std::move(printTitle)) {}

ChartScene ChartPicture::scene(const QSizeF& target) const {
  const QSizeF logical(kLogicalWidth, kLogicalWidth * target.height() / target.width());
  return ChartLayout::build(model_, printTitle_, logical);
}

void ChartPicture::paint(QPainter& painter, const QRectF& target) const {
  if (target.width() <= 0 || target.height() <= 0) return;
  ChartPainter::paint(scene(target.size()), painter, target);
}

QImage ChartPicture::image(const QSize& size) const {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter painter(&out);
  paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return out;
}

QByteArray ChartPicture::png(const QSize& size) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image(size).save(&buffer, "PNG");
  return bytes;
}

QByteArray ChartPicture::svg(const QSize& size) const {
  if (size.isEmpty()) return {};
  return ChartSvgWriter::write(scene(QSizeF(size)), size, model_.name, ChartLayout::describe(model_));
}

QByteArray ChartPicture::pdf() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(model_.name);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                   QPageLayout::Millimeter));
  QPainter painter(&writer);
  paint(painter, QRectF(writer.pageLayout().paintRectPixels(writer.resolution())).translated(
                     -writer.pageLayout().paintRectPixels(writer.resolution()).topLeft()));
  painter.end();
  return bytes;
}

}  // namespace tabulex
