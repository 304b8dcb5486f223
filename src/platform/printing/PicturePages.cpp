#include "PicturePages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Ink.h"
#include "ReportFonts.h"

namespace tabulex {

namespace {

int horizontalFlag(TitleAlignX a) {
  return a == taLeft ? Qt::AlignLeft : a == taRight ? Qt::AlignRight : Qt::AlignHCenter;
}
int verticalFlag(TitleAlignY a) {
  return a == taTop ? Qt::AlignTop : a == taBottom ? Qt::AlignBottom : Qt::AlignVCenter;
}

constexpr double kPadding = 3 * PageGeometry::kDotsPerScreenPixel;

}  // namespace

PicturePages::PicturePages(Picture picture, const ReportTitle& title, const PrinterPage& page,
                           const PageGeometry& geometry)
    : picture_(std::move(picture)), title_(title), gray_(page.GrayShading), geometry_(geometry) {
  titleFont_ = reportFont(title_.Font.family(), title_.Font.pointSizeF() > 0 ? title_.Font.pointSizeF() : 12,
                          title_.Font.bold());
  if (title_.takesRoom()) {
    const QFontMetricsF metrics(titleFont_);
    const QRectF text = metrics.boundingRect(QRectF(0, 0, geometry_.content.width() - 2 * kPadding, 1e9),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_.Text);
    titleHeight_ = std::ceil(std::max(text.height() + 2 * kPadding, 1.8 * metrics.height()));
  }
}

void PicturePages::paintPage(QPainter& painter, int index) const {
  if (index != 0) return;
  painter.translate(geometry_.content.topLeft());
  const double width = geometry_.content.width();
  double top = 0;
  if (title_.takesRoom()) {
    const QRectF band(0, 0, width, titleHeight_);
    if (title_.printsOn(0, 0)) {
      if (!title_.Transparent) painter.fillRect(band, ink(title_.Color, gray_));
      painter.setPen(ink(Qt::black, gray_));
      painter.setFont(titleFont_);
      painter.drawText(band.adjusted(kPadding, kPadding, -kPadding, -kPadding),
                       horizontalFlag(title_.TextAlignX) | verticalFlag(title_.TextAlignY) | Qt::TextWordWrap,
                       title_.Text);
    }
    top = titleHeight_ + kPadding;
  }
  const double height = geometry_.content.height() - top;
  if (picture_ && height > 0) {
    painter.save();
    painter.setClipRect(QRectF(0, top, width, height));
    picture_(painter, QRectF(0, top, width, height));
    painter.restore();
  }
}

}  // namespace tabulex
