#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "ChartModel.h"
#include "ChartScene.h"

class QPainter;
class QRectF;

namespace tabulex {

// A chart as a picture, drawn afresh at the size it is asked for: on a
// painter (a printed page), as an image, or as PNG, SVG and PDF bytes. No
// window is needed, only the application object (texts are measured with
// the charts' own typeface, ChartFont).
class ChartPicture {
 public:
  // Width of the picture's own coordinates: texts keep one size relative to
  // the bars whatever the output's resolution.
  static constexpr double kLogicalWidth = 1000;
  static constexpr QSize kDefaultSize{1100, 700};

  ChartPicture(ChartModel model, QString printTitle);

  const ChartModel& model() const { return model_; }
  const QString& printTitle() const { return printTitle_; }

  // The chart laid out for a target of this shape, in its own coordinates
  // (kLogicalWidth wide).
  ChartScene scene(const QSizeF& target) const;

  // Fills `target` with the chart.
  void paint(QPainter& painter, const QRectF& target) const;
  QImage image(const QSize& size = kDefaultSize) const;
  QByteArray png(const QSize& size = kDefaultSize) const;
  // Scalable: the texts stay texts.
  QByteArray svg(const QSize& size = kDefaultSize) const;
  // One landscape Letter page.
  QByteArray pdf() const;

 private:
  ChartModel model_;
  QString printTitle_;
};

}  // namespace tabulex
