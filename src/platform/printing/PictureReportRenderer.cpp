#include "PictureReportRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "PrintingError.h"
#include "ReportRenderer.h"

namespace tabulex {

namespace {

int horizontalFlag(TitleAlignX a) {
  return a == taLeft ? Qt::AlignLeft : a == taRight ? Qt::AlignRight : Qt::AlignHCenter;
}
int verticalFlag(TitleAlignY a) { return a == taTop ? Qt::AlignTop : a == taBottom ? Qt::AlignBottom : Qt::AlignVCenter; }

void paintTitles(QPainter& painter, const PageTitles& titles, const QRectF& band, const QDateTime& printedAt) {
  if (titles.isEmpty()) return;
  painter.setPen(Qt::black);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  painter.drawText(band, flags | Qt::AlignLeft, PageTitles::expand(titles.LeftTitle, printedAt, 1, 1));
  painter.drawText(band, flags | Qt::AlignHCenter, PageTitles::expand(titles.CenterTitle, printedAt, 1, 1));
  painter.drawText(band, flags | Qt::AlignRight, PageTitles::expand(titles.RightTitle, printedAt, 1, 1));
}

}  // namespace

PictureReportRenderer::PictureReportRenderer(const Picture& picture, const ReportTitle& title, const PrinterPage& page)
    : picture_(picture), title_(title), page_(page) {}

int PictureReportRenderer::print(QPrinter& printer, const QDateTime& printedAt) const {
  const int dpi = printer.resolution();
  const QPageLayout layout = printer.pageLayout();
  const QRect paint = layout.paintRectPixels(dpi);
  const QRect full = layout.fullRectPixels(dpi);
  const double pxPerMm = dpi / 25.4;
  const double padding = 3 * dpi / 96.0;
  const double width = paint.width();
  const double height = paint.height();

  QPainter painter;
  if (!painter.begin(&printer)) throw PrintingError("No se pudo iniciar la impresión");
  double top = 0;
  if (title_.takesRoom()) {
    const QFontMetricsF metrics(title_.Font, &printer);
    const QRectF text = metrics.boundingRect(QRectF(0, 0, width - 2 * padding, 1e9),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_.Text);
    const double bandHeight = std::ceil(std::max(text.height() + 2 * padding, 1.8 * metrics.height()));
    const QRectF band(0, 0, width, bandHeight);
    if (title_.printsOn(0, 0)) {
      if (!title_.Transparent) painter.fillRect(band, title_.Color);
      painter.setPen(Qt::black);
      painter.setFont(title_.Font);
      painter.drawText(band.adjusted(padding, padding, -padding, -padding),
                       horizontalFlag(title_.TextAlignX) | verticalFlag(title_.TextAlignY) | Qt::TextWordWrap,
                       title_.Text);
    }
    top = bandHeight + padding;
  }
  if (picture_ && height - top > 0) picture_(painter, QRectF(0, top, width, height - top));

  const QFont font = ReportRenderer::gridFont();
  painter.setFont(font);
  const double textHeight = QFontMetricsF(font, painter.device()).height();
  const double paperTop = full.top() - paint.top();
  const double paperBottom = full.bottom() + 1 - paint.top();
  const double headerTop = paperTop + page_.Header / 1000.0 * pxPerMm;
  const double footerBottom = paperBottom - page_.Footer / 1000.0 * pxPerMm;
  paintTitles(painter, page_.PageHeader, QRectF(0, headerTop, width, textHeight), printedAt);
  paintTitles(painter, page_.PageFooter, QRectF(0, footerBottom - textHeight, width, textHeight), printedAt);
  if (!painter.end()) throw PrintingError("No se pudo terminar la impresión");
  return 1;
}

}  // namespace tabulex
