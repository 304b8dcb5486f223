#include "ReportRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "PrintingError.h"

namespace tabulex {

namespace {

const QColor kHeaderFill(0xD4, 0xD0, 0xC8);  // button face
const QColor kHeaderLine(0x80, 0x80, 0x80);
const QColor kGridLine(0xA0, 0xA0, 0xA0);

bool isNumeric(FieldType type) {
  return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float;
}

int horizontalFlag(TitleAlignX a) {
  return a == taLeft ? Qt::AlignLeft : a == taRight ? Qt::AlignRight : Qt::AlignHCenter;
}

int verticalFlag(TitleAlignY a) { return a == taTop ? Qt::AlignTop : a == taBottom ? Qt::AlignBottom : Qt::AlignVCenter; }

}  // namespace

// Everything in device pixels of the printer, with the painter's origin at the
// top left corner of the printable area inside the margins.
struct ReportRenderer::Geometry {
  double pxPerScreenPx = 1;
  double pxPerMm = 1;
  double pageWidth = 0;
  double pageHeight = 0;
  double paperTop = 0;     // paper edges relative to the origin
  double paperBottom = 0;
  double padding = 0;
  double lineWidth = 1;
  QFont cellFont;
  QFont titleFont;
  std::vector<double> columnX;  // left edge of each column within its band
  ReportLayout::Metrics metrics;
};

ReportRenderer::ReportRenderer(const GridContent& content, const ReportTitle& title, const PrinterPage& page)
    : content_(content), title_(title), page_(page) {}

QFont ReportRenderer::gridFont() {
  QFont font;
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) font.setFamily(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

ReportRenderer::Geometry ReportRenderer::measure(QPrinter& printer) const {
  Geometry g;
  const int dpi = printer.resolution();
  const QPageLayout layout = printer.pageLayout();
  const QRect paint = layout.paintRectPixels(dpi);
  const QRect full = layout.fullRectPixels(dpi);
  g.pxPerScreenPx = dpi / 96.0;
  g.pxPerMm = dpi / 25.4;
  g.pageWidth = paint.width();
  g.pageHeight = paint.height();
  g.paperTop = full.top() - paint.top();
  g.paperBottom = full.bottom() + 1 - paint.top();
  g.padding = 3 * g.pxPerScreenPx;
  g.lineWidth = std::max(1.0, g.pxPerScreenPx);
  g.cellFont = gridFont();
  g.titleFont = title_.Font;

  const QFontMetricsF cell(g.cellFont, &printer);
  ReportLayout::Metrics& m = g.metrics;
  m.pageWidth = g.pageWidth;
  m.pageHeight = g.pageHeight;
  m.rowHeight = std::ceil(cell.height() + 2 * g.padding);
  m.headerHeight = m.rowHeight;
  m.footerHeight = m.rowHeight;
  m.rowCount = content_.dataset ? content_.rowCount() : 0;
  if (title_.takesRoom()) {
    const QFontMetricsF title(g.titleFont, &printer);
    const QRectF text = title.boundingRect(QRectF(0, 0, g.pageWidth - 2 * g.padding, 1e9),
                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_.Text);
    m.titleHeight = std::ceil(std::max(text.height() + 2 * g.padding, 1.8 * title.height()));
  }
  for (const GridContent::Column& column : content_.columns) {
    m.columnWidths.push_back(std::max(1.0, column.width * g.pxPerScreenPx));
  }
  return g;
}

ReportLayout ReportRenderer::paginate(QPrinter& printer) const { return ReportLayout::paginate(measure(printer).metrics); }

int ReportRenderer::print(QPrinter& printer, const QDateTime& printedAt) const {
  const Geometry g = measure(printer);
  const ReportLayout layout = ReportLayout::paginate(g.metrics);
  QPainter painter;
  if (!painter.begin(&printer)) throw PrintingError("No se pudo iniciar la impresión");
  for (int band = 0; band < static_cast<int>(layout.bands().size()); ++band) {
    for (int rowPage = 0; rowPage < static_cast<int>(layout.rowPages().size()); ++rowPage) {
      if (layout.pageIndex(band, rowPage) > 0 && !printer.newPage()) {
        throw PrintingError("No se pudo comenzar una página nueva");
      }
      paintPage(painter, g, layout, band, rowPage, printedAt);
    }
  }
  if (!painter.end()) throw PrintingError("No se pudo terminar la impresión");
  return layout.pageCount();
}

void ReportRenderer::paintPage(QPainter& painter, const Geometry& g, const ReportLayout& layout, int band, int rowPage,
                               const QDateTime& printedAt) const {
  const ReportLayout::Range columns = layout.bands()[band];
  const ReportLayout::Range rows = layout.rowPages()[rowPage];
  double y = 0;
  if (rowPage == 0 && title_.takesRoom()) {
    if (title_.printsOn(rowPage, band)) paintTitle(painter, g);
    y += g.metrics.titleHeight;
  }
  y = paintHeaders(painter, g, columns, y);
  y = paintRows(painter, g, columns, rows, y);
  if (rowPage + 1 == static_cast<int>(layout.rowPages().size())) paintFooterStrip(painter, g, columns, y);

  const int pageNumber = layout.pageIndex(band, rowPage) + 1;
  const double textHeight = QFontMetricsF(g.cellFont, painter.device()).height();
  const double headerTop = g.paperTop + page_.Header / 1000.0 * g.pxPerMm;
  const double footerBottom = g.paperBottom - page_.Footer / 1000.0 * g.pxPerMm;
  painter.setFont(g.cellFont);
  paintPageTitles(painter, page_.PageHeader, QRectF(0, headerTop, g.pageWidth, textHeight), pageNumber,
                  layout.pageCount(), printedAt);
  paintPageTitles(painter, page_.PageFooter, QRectF(0, footerBottom - textHeight, g.pageWidth, textHeight),
                  pageNumber, layout.pageCount(), printedAt);
}

void ReportRenderer::paintTitle(QPainter& painter, const Geometry& g) const {
  const QRectF band(0, 0, g.pageWidth, g.metrics.titleHeight);
  if (!title_.Transparent) painter.fillRect(band, title_.Color);
  painter.setPen(Qt::black);
  painter.setFont(g.titleFont);
  painter.drawText(band.adjusted(g.padding, g.padding, -g.padding, -g.padding),
                   horizontalFlag(title_.TextAlignX) | verticalFlag(title_.TextAlignY) | Qt::TextWordWrap, title_.Text);
}

double ReportRenderer::paintHeaders(QPainter& painter, const Geometry& g, ReportLayout::Range columns, double y) const {
  const double h = g.metrics.headerHeight;
  painter.setFont(g.cellFont);
  double x = 0;
  for (int c = columns.first; c < columns.end; ++c) {
    const double w = std::min(g.metrics.columnWidths[c], g.pageWidth - x);
    const QRectF cell(x, y, w, h);
    painter.fillRect(cell, kHeaderFill);
    painter.setPen(QPen(kHeaderLine, g.lineWidth));
    painter.drawRect(cell);
    painter.setPen(Qt::black);
    const QRectF text = cell.adjusted(g.padding, 0, -g.padding, 0);
    const QString caption =
        QFontMetricsF(g.cellFont, painter.device()).elidedText(content_.columns[c].caption, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    x += w;
  }
  return y + h;
}

double ReportRenderer::paintRows(QPainter& painter, const Geometry& g, ReportLayout::Range columns,
                                 ReportLayout::Range rows, double y) const {
  // Reports run to thousands of pages: the lines go in one stroke per row and
  // column, and the texts column by column under one clip, drawn at a point
  // (no per-cell layout or eliding).
  const double h = g.metrics.rowHeight;
  const double bottom = y + rows.count() * h;
  std::vector<double> edges{0};
  for (int c = columns.first; c < columns.end; ++c) {
    edges.push_back(std::min(edges.back() + g.metrics.columnWidths[c], g.pageWidth));
  }
  if (rows.count() > 0 && columns.count() > 0) {
    painter.setPen(QPen(kGridLine, g.lineWidth));
    for (int r = 0; r <= rows.count(); ++r) painter.drawLine(QPointF(0, y + r * h), QPointF(edges.back(), y + r * h));
    for (const double x : edges) painter.drawLine(QPointF(x, y), QPointF(x, bottom));
  }

  const QFontMetricsF metrics(g.cellFont, painter.device());
  const double baseline = (h - metrics.height()) / 2 + metrics.ascent();
  painter.setFont(g.cellFont);
  painter.setPen(Qt::black);
  for (int c = columns.first; c < columns.end; ++c) {
    const double left = edges[c - columns.first] + g.padding;
    const double right = edges[c - columns.first + 1] - g.padding;
    if (right <= left) continue;
    painter.setClipRect(QRectF(left, y, right - left, bottom - y));
    const bool numeric = isNumeric(content_.columns[c].type);
    for (int r = rows.first; r < rows.end; ++r) {
      const QString text = content_.text(r, c);
      if (text.isEmpty()) continue;
      const double x = numeric ? right - metrics.horizontalAdvance(text) : left;
      painter.drawText(QPointF(x, y + (r - rows.first) * h + baseline), text);
    }
  }
  painter.setClipping(false);
  return bottom;
}

void ReportRenderer::paintFooterStrip(QPainter& painter, const Geometry& g, ReportLayout::Range columns, double y) const {
  if (columns.count() == 0) return;
  double width = 0;
  for (int c = columns.first; c < columns.end; ++c) width += g.metrics.columnWidths[c];
  const QRectF strip(0, y, std::min(width, g.pageWidth), g.metrics.footerHeight);
  painter.fillRect(strip, kHeaderFill);
  painter.setPen(QPen(kHeaderLine, g.lineWidth));
  painter.drawRect(strip);
}

void ReportRenderer::paintPageTitles(QPainter& painter, const PageTitles& titles, const QRectF& band,
                                     int pageNumber, int totalPages, const QDateTime& printedAt) const {
  if (titles.isEmpty()) return;
  painter.setPen(Qt::black);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  painter.drawText(band, flags | Qt::AlignLeft, PageTitles::expand(titles.LeftTitle, printedAt, pageNumber, totalPages));
  painter.drawText(band, flags | Qt::AlignHCenter,
                   PageTitles::expand(titles.CenterTitle, printedAt, pageNumber, totalPages));
  painter.drawText(band, flags | Qt::AlignRight, PageTitles::expand(titles.RightTitle, printedAt, pageNumber, totalPages));
}

}  // namespace tabulex
