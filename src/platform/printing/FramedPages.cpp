#include "FramedPages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Ink.h"
#include "PageGeometry.h"
#include "ReportFonts.h"

namespace tabulex {

FramedPages::FramedPages(std::unique_ptr<ReportPages> body, const PrinterPage& page, const QDateTime& printedAt)
    : body_(std::move(body)), page_(page), printedAt_(printedAt) {
  if (page_.Background.Kind == bkPicture && !page_.Background.Picture.isEmpty()) {
    picture_ = QImage::fromData(page_.Background.Picture);
    if (page_.GrayShading && !picture_.isNull()) picture_ = picture_.convertToFormat(QImage::Format_Grayscale8);
  }
}

void FramedPages::paintPage(QPainter& painter, int index) const {
  painter.save();
  paintBackground(painter);
  painter.restore();
  painter.save();
  body_->paintPage(painter, index);
  painter.restore();
  painter.save();
  paintTitles(painter, index);
  painter.restore();
}

void FramedPages::paintBackground(QPainter& painter) const {
  const PageBackground& b = page_.Background;
  const QRectF sheet(QPointF(0, 0), geometry().paper);
  switch (b.Kind) {
    case bkNone:
      return;
    case bkColor:
      painter.fillRect(sheet, ink(b.Color, page_.GrayShading));
      return;
    case bkPicture: {
      if (picture_.isNull()) return;
      // The picture at its own resolution (or 96 dpi when it names none).
      const double dpmX = picture_.dotsPerMeterX() > 0 ? picture_.dotsPerMeterX() : 96 / 0.0254;
      const double dpmY = picture_.dotsPerMeterY() > 0 ? picture_.dotsPerMeterY() : 96 / 0.0254;
      const QSizeF natural(picture_.width() / dpmX / 0.0254 * PageGeometry::kDotsPerInch,
                           picture_.height() / dpmY / 0.0254 * PageGeometry::kDotsPerInch);
      if (b.Mode == pmStretch) {
        painter.drawImage(sheet, picture_);
      } else if (b.Mode == pmCenter) {
        painter.drawImage(
            QRectF(QPointF((sheet.width() - natural.width()) / 2, (sheet.height() - natural.height()) / 2), natural),
            picture_);
      } else {
        for (double y = 0; y < sheet.height(); y += natural.height()) {
          for (double x = 0; x < sheet.width(); x += natural.width()) {
            painter.drawImage(QRectF(QPointF(x, y), natural), picture_);
          }
        }
      }
      return;
    }
    case bkWatermark: {
      if (b.WatermarkText.isEmpty()) return;
      QFont font = reportFont(QString(), 72, true);
      // As large as fits along the sheet's diagonal-ish width.
      const QFontMetricsF metrics(font);
      const double wanted = std::min(sheet.width(), sheet.height()) * 1.1;
      const double width = metrics.horizontalAdvance(b.WatermarkText);
      if (width > 0) font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * std::min(2.0, wanted / width))));
      painter.setFont(font);
      painter.setPen(ink(b.WatermarkColor, page_.GrayShading));
      painter.translate(sheet.center());
      painter.rotate(-b.WatermarkAngle);
      const QFontMetricsF m(font);
      const double w = m.horizontalAdvance(b.WatermarkText);
      painter.drawText(QPointF(-w / 2, (m.ascent() - m.descent()) / 2), b.WatermarkText);
      return;
    }
  }
}

void FramedPages::paintTitles(QPainter& painter, int index) const {
  const PageGeometry& g = geometry();
  const QFont font = reportFont(QString(), 8, false);
  const double height = QFontMetricsF(font).height();
  painter.setFont(font);
  painter.setPen(ink(Qt::black, page_.GrayShading));
  const int total = pageCount();
  const auto band = [&](const PageTitles& titles, const QRectF& rect) {
    if (titles.isEmpty()) return;
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(rect, flags | Qt::AlignLeft, PageTitles::expand(titles.LeftTitle, printedAt_, index + 1, total));
    painter.drawText(rect, flags | Qt::AlignHCenter,
                     PageTitles::expand(titles.CenterTitle, printedAt_, index + 1, total));
    painter.drawText(rect, flags | Qt::AlignRight, PageTitles::expand(titles.RightTitle, printedAt_, index + 1, total));
  };
  band(page_.PageHeader, QRectF(g.content.left(), g.headerTop, g.content.width(), height));
  band(page_.PageFooter, QRectF(g.content.left(), g.footerBottom - height, g.content.width(), height));
}

}  // namespace tabulex
