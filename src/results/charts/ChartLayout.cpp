#include "ChartLayout.h"

#include "ChartFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tabulex {

namespace {

const ChartLayout::Fill kFills[] = {
    {QColor(0x1F, 0x3A, 0x68), ChartItem::Solid},     // dark blue
    {QColor(0xF2, 0xC1, 0x4E), ChartItem::Solid},     // light amber
    {QColor(0x5B, 0x8C, 0x5A), ChartItem::Diagonal},  // green hatching
    {QColor(0xA0, 0x3A, 0x3A), ChartItem::Cross},     // red cross-hatching
};

constexpr double kMargin = 12;
constexpr double kGap = 6;       // between an axis title and its labels, labels and the plot
constexpr double kLabelGap = 4;  // between a bar's end and its count
constexpr int kCategoryLabelsUpright = 10;  // more categories than this: upright names

const QColor kTitleInk(0x20, 0x20, 0x20);
const QColor kAxisInk(0x40, 0x40, 0x40);
const QColor kGridInk(0xE0, 0xE0, 0xE0);
const QColor kAxisLine(0x80, 0x80, 0x80);

// One text style and its measures.
struct Style {
  QString family;
  int pixelSize;
  bool bold = false;
  bool italic = false;

  QFont font() const { return ChartFont::font(family, pixelSize, bold, italic); }
};

class Measure {
 public:
  explicit Measure(const Style& s) : style_(s), metrics_(s.font()) {}
  double width(const QString& text) const { return metrics_.horizontalAdvance(text); }
  double ascent() const { return metrics_.ascent(); }
  double descent() const { return metrics_.descent(); }
  double height() const { return metrics_.height(); }
  // The baseline that centres the text's ascent and descent on `middle`.
  double baselineFor(double middle) const { return middle + (ascent() - descent()) / 2; }
  QString elided(const QString& text, double width) const { return metrics_.elidedText(text, Qt::ElideRight, width); }
  const Style& style() const { return style_; }

 private:
  Style style_;
  QFontMetricsF metrics_;
};

double largestBar(const ChartModel& m) {
  double max = 0;
  for (size_t c = 0; c < static_cast<size_t>(m.categories.size()); ++c) {
    double stack = 0;
    for (const ChartSeries& s : m.series) {
      if (c >= s.values.size()) continue;
      max = std::max(max, s.values[c]);
      stack += s.values[c];
    }
    if (m.stacked) max = std::max(max, stack);
  }
  return max;
}

// Builds the list of shapes.
class Builder {
 public:
  explicit Builder(ChartScene& scene) : scene_(scene) {}

  ChartItem& rect(ChartItem::Role role, const QRectF& r, const QColor& fill, ChartItem::Hatch hatch = ChartItem::Solid,
                  const QColor& stroke = QColor(), double strokeWidth = 0) {
    ChartItem item;
    item.kind = ChartItem::Rect;
    item.role = role;
    item.rect = r;
    item.fill = fill;
    item.hatch = hatch;
    item.stroke = stroke;
    item.strokeWidth = strokeWidth;
    scene_.items.push_back(item);
    return scene_.items.back();
  }
  void line(ChartItem::Role role, const QLineF& l, const QColor& color, double width) {
    ChartItem item;
    item.kind = ChartItem::Line;
    item.role = role;
    item.line = l;
    item.stroke = color;
    item.strokeWidth = width;
    scene_.items.push_back(item);
  }
  ChartItem& text(ChartItem::Role role, const QString& text, const QPointF& at, ChartItem::Anchor anchor,
                  const Measure& m, const QColor& color, double rotation = 0) {
    ChartItem item;
    item.kind = ChartItem::Text;
    item.role = role;
    item.text = text;
    item.at = at;
    item.anchor = anchor;
    item.rotation = rotation;
    item.family = m.style().family;
    item.pixelSize = m.style().pixelSize;
    item.bold = m.style().bold;
    item.italic = m.style().italic;
    item.color = color;
    scene_.items.push_back(item);
    return scene_.items.back();
  }

 private:
  ChartScene& scene_;
};

}  // namespace

ChartLayout::Fill ChartLayout::seriesFill(int index) { return kFills[index % std::size(kFills)]; }

double ChartLayout::niceStep(double max) {
  if (max <= 5) return 1;
  const double raw = max / 5;
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= f * magnitude) return f * magnitude;
  return 10 * magnitude;
}

QString ChartLayout::number(const QLocale& locale, double v) {
  return locale.toString(static_cast<qlonglong>(std::llround(v)));
}

QString ChartLayout::describe(const ChartModel& m, const QLocale& locale) {
  QStringList parts{m.name};
  for (const ChartSeries& s : m.series) {
    QStringList values;
    for (int c = 0; c < m.categories.size() && c < static_cast<int>(s.values.size()); ++c)
      values << m.categories[c] + QStringLiteral(": ") + number(locale, s.values[c]);
    parts << s.name + QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  if (!m.note.isEmpty()) parts << m.note;
  return parts.join(QStringLiteral(". "));
}

ChartScene ChartLayout::build(const ChartModel& m, const QString& printTitle, const QSizeF& size, const QLocale& locale,
                              const QString& familyIn) {
  ChartScene scene;
  scene.size = size;
  Builder add(scene);
  const QString family = familyIn.isEmpty() ? ChartFont::resolvedFamily() : familyIn;
  const Measure label(Style{family, 12});
  const Measure labelBold(Style{family, 12, true});
  const Measure titleName(Style{family, 15, true});
  const Measure titleLine(Style{family, 14});
  const Measure titleNote(Style{family, 13, false, true});
  const double W = size.width(), H = size.height();
  const int n = static_cast<int>(m.categories.size());
  const int seriesCount = static_cast<int>(m.series.size());
  auto value = [&](int s, int c) {
    const std::vector<double>& v = m.series[s].values;
    return c < static_cast<int>(v.size()) ? v[c] : 0.0;
  };

  add.rect(ChartItem::Background, QRectF(QPointF(0, 0), size), Qt::white);

  // The title block, centred at the top.
  double y = kMargin;
  const std::pair<QString, const Measure*> titleLines[] = {
      {m.name, &titleName}, {printTitle, &titleLine}, {m.note, &titleNote}};
  for (const auto& [text, measure] : titleLines) {
    if (text.isEmpty()) continue;
    y += measure->ascent();
    add.text(ChartItem::Title, text, QPointF(W / 2, y), ChartItem::Middle, *measure, kTitleInk);
    y += measure->descent() + 2;
  }
  const double plotTop = y + std::max(10.0, label.height());

  // The legend, centred at the bottom: a marker and the series' name each.
  const double marker = 12;
  double legendWidth = 0;
  for (const ChartSeries& s : m.series) legendWidth += marker + 5 + label.width(s.name) + 16;
  legendWidth = std::max(0.0, legendWidth - 16);
  const double legendTop = H - kMargin - label.height();
  double x = (W - legendWidth) / 2;
  for (int i = 0; i < seriesCount; ++i) {
    const Fill fill = seriesFill(i);
    const QRectF box(x, legendTop + (label.height() - marker) / 2, marker, marker);
    ChartItem& mark = add.rect(ChartItem::LegendMarker, box, fill.color, fill.hatch, Qt::black, 0.8);
    mark.series = i;
    x += marker + 5;
    ChartItem& name = add.text(ChartItem::LegendText, m.series[i].name, QPointF(x, legendTop + label.ascent()),
                               ChartItem::Start, label, kAxisInk);
    name.series = i;
    x += label.width(m.series[i].name) + 16;
  }
  const double bottom = seriesCount > 0 ? legendTop - 10 : H - kMargin;

  // The value axis: round steps up to the largest bar and some headroom for
  // the counts written beyond the bars.
  const double max = std::max(1.0, largestBar(m) * (m.totals.empty() && !m.mirrored ? 1.1 : 1.18));
  const double step = niceStep(max);
  const double top = std::ceil(max / step) * step;
  const double low = m.mirrored ? -top : 0;
  std::vector<double> ticks;
  for (double v = low; v <= top + step / 2; v += step) ticks.push_back(v);
  double tickWidth = 0;
  for (double v : ticks) tickWidth = std::max(tickWidth, label.width(number(locale, std::abs(v))));

  double categoryWidth = 0;
  for (const QString& c : m.categories) categoryWidth = std::max(categoryWidth, label.width(c));
  const bool upright = !m.horizontal && n > kCategoryLabelsUpright;

  // The plot area: what the axes' labels and titles leave.
  QRectF plot;
  if (m.horizontal) {
    const double left = kMargin + labelBold.height() + kGap + categoryWidth + kGap;
    const double right = W - kMargin - tickWidth / 2;
    const double plotBottom = bottom - labelBold.height() - kGap - label.height() - kLabelGap;
    plot = QRectF(QPointF(left, plotTop), QPointF(right, plotBottom));
  } else {
    const double left = kMargin + labelBold.height() + kGap + tickWidth + kGap;
    const double right = W - kMargin - 4;
    const double labels = upright ? categoryWidth : label.height();
    const double plotBottom = bottom - labelBold.height() - kGap - labels - kLabelGap;
    plot = QRectF(QPointF(left, plotTop), QPointF(right, plotBottom));
  }
  // A picture too small for its texts still gets a plot, however cramped.
  if (plot.width() < 10) plot.setWidth(10);
  if (plot.height() < 10) plot.setHeight(10);

  auto position = [&](double v) {
    const double f = (v - low) / (top - low);
    return m.horizontal ? plot.left() + f * plot.width() : plot.bottom() - f * plot.height();
  };
  // Category 0 at the left, or at the bottom of a horizontal chart.
  const double band = (m.horizontal ? plot.height() : plot.width()) / std::max(1, n);
  auto bandStart = [&](int c) { return m.horizontal ? plot.bottom() - (c + 1) * band : plot.left() + c * band; };
  // A bar across fractions f0..f1 of its band, between values v0 and v1.
  auto barRect = [&](int c, double f0, double f1, double v0, double v1) {
    const double a = bandStart(c) + f0 * band, b = bandStart(c) + f1 * band;
    const double p0 = position(std::min(v0, v1)), p1 = position(std::max(v0, v1));
    return m.horizontal ? QRectF(QPointF(p0, a), QPointF(p1, b)) : QRectF(QPointF(a, p1), QPointF(b, p0));
  };

  add.rect(ChartItem::Plot, plot, Qt::white);
  for (double v : ticks) {
    const double p = position(v);
    add.line(ChartItem::Grid,
             m.horizontal ? QLineF(p, plot.top(), p, plot.bottom()) : QLineF(plot.left(), p, plot.right(), p), kGridInk,
             1);
  }

  // Bars, then the counts over them.
  struct PendingLabel {
    QString text;
    QPointF at;
    ChartItem::Anchor anchor;
    const Measure* measure;
    QColor color;
    int series, category;
    bool back;  // on hatching: a white box underneath
  };
  std::vector<PendingLabel> labels;
  const bool stackedBars = m.stacked || m.mirrored;
  const double thickness = stackedBars ? 0.6 : 0.8;
  const double f0 = (1 - thickness) / 2;
  for (int c = 0; c < n; ++c) {
    double above = 0, below = 0;  // a stack's ends on each side of zero
    for (int i = 0; i < seriesCount; ++i) {
      const double v = value(i, c);
      const Fill fill = seriesFill(i);
      if (stackedBars) {
        const bool left = m.mirrored && i == 0;
        const double from = left ? below : above;
        const double to = left ? from - v : from + v;
        (left ? below : above) = to;
        const QRectF r = barRect(c, f0, f0 + thickness, from, to);
        if (v != 0) {
          ChartItem& bar = add.rect(ChartItem::Bar, r, fill.color, fill.hatch, Qt::black, 0.8);
          bar.series = i;
          bar.category = c;
        }
        if (m.mirrored) {
          // The count beyond the bar's end, without sign.
          const double end = position(to);
          const double middle = r.center().y();
          labels.push_back({number(locale, v),
                            QPointF(left ? end - kLabelGap : end + kLabelGap, labelBold.baselineFor(middle)),
                            left ? ChartItem::End : ChartItem::Start, &labelBold, Qt::black, i, c, false});
        } else if (v > 0) {
          // The segment's count in its middle, while the segment holds it.
          const QString text = number(locale, v);
          const double length = m.horizontal ? r.width() : r.height();
          const double across = m.horizontal ? r.height() : r.width();
          const double need = m.horizontal ? label.width(text) + 4 : label.height();
          const double needAcross = m.horizontal ? label.height() : label.width(text) + 2;
          if (length >= need && across >= needAcross) {
            const QColor ink = fill.hatch == ChartItem::Solid && qGray(fill.color.rgb()) < 128 ? Qt::white : Qt::black;
            labels.push_back({text, QPointF(r.center().x(), label.baselineFor(r.center().y())), ChartItem::Middle, &label,
                              ink, i, c, fill.hatch != ChartItem::Solid});
          }
        }
      } else {
        const double part = thickness / std::max(1, seriesCount);
        // Series 0 first: at the left, or at the bottom of a horizontal band.
        const int slot = m.horizontal ? seriesCount - 1 - i : i;
        const QRectF r = barRect(c, f0 + slot * part, f0 + (slot + 1) * part, 0, v);
        if (v != 0) {
          ChartItem& bar = add.rect(ChartItem::Bar, r, fill.color, fill.hatch, Qt::black, 0.8);
          bar.series = i;
          bar.category = c;
        }
        const double end = position(v);
        if (m.horizontal)
          labels.push_back({number(locale, v), QPointF(end + kLabelGap, label.baselineFor(r.center().y())),
                            ChartItem::Start, &label, Qt::black, i, c, false});
        else
          labels.push_back({number(locale, v), QPointF(r.center().x(), end - kLabelGap - label.descent()),
                            ChartItem::Middle, &label, Qt::black, i, c, false});
      }
    }
    if (c < static_cast<int>(m.totals.size())) {
      const QString text = QStringLiteral("Total ") + number(locale, m.totals[c]);
      const double end = position(m.totals[c]);
      const double middle = bandStart(c) + band / 2;
      if (m.horizontal)
        labels.push_back({text, QPointF(end + kLabelGap, labelBold.baselineFor(middle)), ChartItem::Start, &labelBold,
                          Qt::black, -1, c, false});
      else
        labels.push_back({text, QPointF(middle, end - kLabelGap - labelBold.descent()), ChartItem::Middle, &labelBold,
                          Qt::black, -1, c, false});
    }
  }

  // The axes: the value axis along the plot's edge, the categories' base
  // line at zero (the middle of a pyramid).
  if (m.horizontal) {
    add.line(ChartItem::Axis, QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()), kAxisLine, 1);
    add.line(ChartItem::Axis, QLineF(position(0), plot.top(), position(0), plot.bottom()), kAxisLine, 1);
  } else {
    add.line(ChartItem::Axis, QLineF(plot.left(), plot.top(), plot.left(), plot.bottom()), kAxisLine, 1);
    add.line(ChartItem::Axis, QLineF(plot.left(), position(0), plot.right(), position(0)), kAxisLine, 1);
  }

  for (const PendingLabel& l : labels) {
    if (l.back) {
      const double w = l.measure->width(l.text);
      const double left = l.anchor == ChartItem::Middle ? l.at.x() - w / 2 : l.anchor == ChartItem::End ? l.at.x() - w : l.at.x();
      add.rect(ChartItem::LabelBack,
               QRectF(left - 2, l.at.y() - l.measure->ascent(), w + 4, l.measure->ascent() + l.measure->descent()),
               Qt::white);
    }
    ChartItem& item = add.text(ChartItem::ValueLabel, l.text, l.at, l.anchor, *l.measure, l.color);
    item.series = l.series;
    item.category = l.category;
  }

  // The numbers of the value axis (without sign: a pyramid counts both ways).
  for (double v : ticks) {
    const QString text = number(locale, std::abs(v));
    const double p = position(v);
    if (m.horizontal)
      add.text(ChartItem::TickLabel, text, QPointF(p, plot.bottom() + kLabelGap + label.ascent()), ChartItem::Middle,
               label, kAxisInk);
    else
      add.text(ChartItem::TickLabel, text, QPointF(plot.left() - kGap, label.baselineFor(p)), ChartItem::End, label,
               kAxisInk);
  }

  // The categories' names.
  for (int c = 0; c < n; ++c) {
    const double middle = bandStart(c) + band / 2;
    const QString& name = m.categories[c];
    ChartItem* item;
    if (m.horizontal)
      item = &add.text(ChartItem::CategoryLabel, name, QPointF(plot.left() - kGap, label.baselineFor(middle)),
                       ChartItem::End, label, kAxisInk);
    else if (upright)
      // Turned to read upwards, ending just under the axis.
      item = &add.text(ChartItem::CategoryLabel, name, QPointF(label.baselineFor(middle), plot.bottom() + kLabelGap),
                       ChartItem::End, label, kAxisInk, -90);
    else
      item = &add.text(ChartItem::CategoryLabel, label.width(name) > band ? label.elided(name, band) : name,
                       QPointF(middle, plot.bottom() + kLabelGap + label.ascent()), ChartItem::Middle, label, kAxisInk);
    item->category = c;
  }

  // The axis titles: the category's below (or turned at the left of) the
  // plot, the value's at the left (or below).
  const double bottomTitle = bottom - labelBold.descent();
  const double sideTitle = kMargin + labelBold.ascent();
  const double plotMiddleX = plot.center().x(), plotMiddleY = plot.center().y();
  const QString& belowTitle = m.horizontal ? m.valueTitle : m.categoryTitle;
  const QString& sideTitleText = m.horizontal ? m.categoryTitle : m.valueTitle;
  if (!belowTitle.isEmpty())
    add.text(ChartItem::AxisTitle, belowTitle, QPointF(plotMiddleX, bottomTitle), ChartItem::Middle, labelBold, kAxisInk);
  if (!sideTitleText.isEmpty())
    add.text(ChartItem::AxisTitle, sideTitleText, QPointF(sideTitle, plotMiddleY), ChartItem::Middle, labelBold, kAxisInk,
             -90);
  return scene;
}

}  // namespace tabulex
