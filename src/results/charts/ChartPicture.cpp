#include "ChartPicture.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtCharts/QChart>

#include "ChartFactory.h"

namespace tabulex {

ChartPicture::ChartPicture(ChartModel model, QString printTitle)
    : model_(std::move(model)), printTitle_(std::move(printTitle)) {}

void ChartPicture::paint(QPainter& painter, const QRectF& target) const {
  if (target.width() <= 0 || target.height() <= 0) return;
  const QSizeF logical(kLogicalWidth, kLogicalWidth * target.height() / target.width());
  QGraphicsScene scene;  // owns the chart from addItem on
  QChart* chart = ChartFactory::create(model_, printTitle_);
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), logical));
  scene.setSceneRect(QRectF(QPointF(0, 0), logical));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
  painter.restore();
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
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  // The generator writes both as they are: markup characters are escaped here.
  generator.setTitle(model_.name.toHtmlEscaped());
  generator.setDescription(ChartFactory::describe(model_).toHtmlEscaped());
  QPainter painter(&generator);
  paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return bytes;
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
