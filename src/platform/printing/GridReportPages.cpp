#include "GridReportPages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Ink.h"
#include "PrintingError.h"
#include "ReportFonts.h"

namespace tabulex {

namespace {

bool isNumeric(FieldType type) {
  return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float;
}

int horizontalFlag(TitleAlignX a) {
  return a == taLeft ? Qt::AlignLeft : a == taRight ? Qt::AlignRight : Qt::AlignHCenter;
}

int verticalFlag(TitleAlignY a) {
  return a == taTop ? Qt::AlignTop : a == taBottom ? Qt::AlignBottom : Qt::AlignVCenter;
}

QFont partFont(const PartStyle& style, double scale) {
  return reportFont(style.Family, style.PointSize * scale, style.Bold);
}

}  // namespace

GridReportPages::GridReportPages(GridContent content, const ReportTitle& title, const ReportDesign& design,
                                 const PrinterPage& page, const PageGeometry& geometry)
    : content_(std::move(content)), title_(title), design_(design), gray_(page.GrayShading), geometry_(geometry) {
  if (!content_.dataset) content_.rows.clear();
  if (page.ScaleMode == smAdjustTo || design_.FitColumnsToWidth) {
    measure(design_.FitColumnsToWidth ? 1.0 : std::clamp(page.ScaleFactor, 10, 400) / 100.0);
  } else {
    // As large as possible, never enlarged, at most N pages wide.
    const int wide = std::max(1, page.FitToPagesWide);
    measure(1.0);
    const double total = std::accumulate(metrics_.columnWidths.begin(), metrics_.columnWidths.end(), 0.0);
    if (static_cast<int>(layout_.bands().size()) > wide && total > 0) {
      double scale = std::min(1.0, wide * metrics_.pageWidth / total);
      measure(scale);
      // Greedy bands may need a little less than the plain ratio.
      while (static_cast<int>(layout_.bands().size()) > wide && scale > 0.05) {
        scale *= 0.97;
        measure(scale);
      }
    }
  }
  const double needed = metrics_.titleHeight + metrics_.headerHeight + metrics_.rowHeight;
  if (metrics_.pageHeight + 1e-6 < needed) {
    throw PrintingError("Los márgenes no dejan espacio para una fila de la cuadrícula entre ellos");
  }
}

void GridReportPages::measure(double scale) {
  scale_ = scale;
  padding_ = 3 * PageGeometry::kDotsPerScreenPixel * scale;
  lineWidth_ = std::max(1.0, PageGeometry::kDotsPerScreenPixel * scale);
  headerFont_ = partFont(design_.Headers, scale);
  cellFont_ = partFont(design_.Cells, scale);
  footerFont_ = partFont(design_.Footer, scale);
  titleFont_ = reportFont(title_.Font.family(), title_.Font.pointSizeF() > 0 ? title_.Font.pointSizeF() : 12,
                          title_.Font.bold());
  printsTitle_ = design_.PrintTitle && title_.takesRoom();

  ReportLayout::Metrics& m = metrics_;
  m = {};
  m.pageWidth = geometry_.content.width();
  m.pageHeight = geometry_.content.height();
  m.rowHeight = std::ceil(QFontMetricsF(cellFont_).height() + 2 * padding_);
  m.headerHeight = design_.PrintHeaders ? std::ceil(QFontMetricsF(headerFont_).height() + 2 * padding_) : 0;
  m.headerOnEveryPage = design_.HeadersOnEveryPage;
  m.footerHeight = design_.PrintFooter ? std::ceil(QFontMetricsF(footerFont_).height() + 2 * padding_) : 0;
  m.rowCount = content_.rowCount();
  if (printsTitle_) {
    const QFontMetricsF metrics(titleFont_);
    const double titlePadding = 3 * PageGeometry::kDotsPerScreenPixel;
    const QRectF text = metrics.boundingRect(QRectF(0, 0, m.pageWidth - 2 * titlePadding, 1e9),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_.Text);
    m.titleHeight = std::ceil(std::max(text.height() + 2 * titlePadding, 1.8 * metrics.height()));
  }
  double total = 0;
  for (const GridContent::Column& column : content_.columns) {
    m.columnWidths.push_back(std::max(1.0, column.width * PageGeometry::kDotsPerScreenPixel * scale));
    total += m.columnWidths.back();
  }
  if (design_.FitColumnsToWidth && total > 0) {
    for (double& w : m.columnWidths) w *= m.pageWidth / total;
  }
  layout_ = ReportLayout::paginate(m);
}

QColor GridReportPages::ink(const QColor& color) const { return tabulex::ink(color, gray_); }

void GridReportPages::paintPage(QPainter& painter, int index) const {
  if (index < 0 || index >= pageCount()) return;
  const int band = layout_.bandOf(index);
  const int rowPage = layout_.rowPageOf(index);
  const ReportLayout::Range columns = layout_.bands()[band];
  const ReportLayout::Range rows = layout_.rowPage(rowPage);
  painter.translate(geometry_.content.topLeft());
  double y = 0;
  if (rowPage == 0 && printsTitle_) {
    if (title_.printsOn(rowPage, band)) paintTitle(painter);
    y += metrics_.titleHeight;
  }
  if (design_.PrintHeaders && (rowPage == 0 || design_.HeadersOnEveryPage)) y = paintHeaders(painter, columns, y);
  y = paintRows(painter, columns, rows, y);
  if (design_.PrintFooter && rowPage + 1 == layout_.rowPageCount()) paintFooterStrip(painter, columns, y);
}

void GridReportPages::paintTitle(QPainter& painter) const {
  const QRectF band(0, 0, metrics_.pageWidth, metrics_.titleHeight);
  if (!title_.Transparent) painter.fillRect(band, ink(title_.Color));
  const double pad = 3 * PageGeometry::kDotsPerScreenPixel;
  painter.setPen(ink(Qt::black));
  painter.setFont(titleFont_);
  painter.drawText(band.adjusted(pad, pad, -pad, -pad),
                   horizontalFlag(title_.TextAlignX) | verticalFlag(title_.TextAlignY) | Qt::TextWordWrap, title_.Text);
}

double GridReportPages::paintHeaders(QPainter& painter, ReportLayout::Range columns, double y) const {
  const double h = metrics_.headerHeight;
  const QFontMetricsF metrics(headerFont_);
  painter.setFont(headerFont_);
  double x = 0;
  for (int c = columns.first; c < columns.end; ++c) {
    const double w = std::min(metrics_.columnWidths[c], metrics_.pageWidth - x);
    const QRectF cell(x, y, w, h);
    if (design_.Headers.Fill.isValid()) painter.fillRect(cell, ink(design_.Headers.Fill));
    painter.setPen(QPen(ink(QColor(0x80, 0x80, 0x80)), lineWidth_));
    painter.drawRect(cell);
    painter.setPen(ink(design_.Headers.TextColor));
    const QRectF text = cell.adjusted(padding_, 0, -padding_, 0);
    const QString caption = metrics.elidedText(content_.columns[c].caption, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    x += w;
  }
  return y + h;
}

double GridReportPages::paintRows(QPainter& painter, ReportLayout::Range columns, ReportLayout::Range rows,
                                  double y) const {
  // Lines go in one stroke per row and column, and the texts column by column
  // under one clip, drawn at a point (no per-cell layout or eliding).
  const double h = metrics_.rowHeight;
  const double bottom = y + rows.count() * h;
  std::vector<double> edges{0};
  for (int c = columns.first; c < columns.end; ++c) {
    edges.push_back(std::min(edges.back() + metrics_.columnWidths[c], metrics_.pageWidth));
  }
  if (rows.count() > 0 && columns.count() > 0) {
    if (design_.Cells.Fill.isValid()) painter.fillRect(QRectF(0, y, edges.back(), bottom - y), ink(design_.Cells.Fill));
    if (design_.PrintGridLines) {
      painter.setPen(QPen(ink(design_.GridLineColor), lineWidth_));
      for (int r = 0; r <= rows.count(); ++r) painter.drawLine(QPointF(0, y + r * h), QPointF(edges.back(), y + r * h));
      for (const double x : edges) painter.drawLine(QPointF(x, y), QPointF(x, bottom));
    }
  }
  const QFontMetricsF metrics(cellFont_);
  const double baseline = (h - metrics.height()) / 2 + metrics.ascent();
  painter.setFont(cellFont_);
  painter.setPen(ink(design_.Cells.TextColor));
  for (int c = columns.first; c < columns.end; ++c) {
    const double left = edges[c - columns.first] + padding_;
    const double right = edges[c - columns.first + 1] - padding_;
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

void GridReportPages::paintFooterStrip(QPainter& painter, ReportLayout::Range columns, double y) const {
  if (columns.count() == 0) return;
  double width = 0;
  for (int c = columns.first; c < columns.end; ++c) width += metrics_.columnWidths[c];
  const QRectF strip(0, y, std::min(width, metrics_.pageWidth), metrics_.footerHeight);
  if (design_.Footer.Fill.isValid()) painter.fillRect(strip, ink(design_.Footer.Fill));
  painter.setPen(QPen(ink(QColor(0x80, 0x80, 0x80)), lineWidth_));
  painter.drawRect(strip);
}

}  // namespace tabulex
