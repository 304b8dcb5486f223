#include "ChartFactory.h"

#include <QFont>
#include <QPen>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "ChartValueLabels.h"

namespace tabulex {

namespace {

// Fills chosen by lightness first (dark, light, middle, hatched on white), so
// that a grayscale page still tells the series apart; the hues help on screen.
struct Fill {
  QColor color;
  Qt::BrushStyle style;
};
const Fill kFills[] = {
    {QColor(0x1F, 0x3A, 0x68), Qt::SolidPattern},   // dark blue
    {QColor(0xF2, 0xC1, 0x4E), Qt::SolidPattern},   // light amber
    {QColor(0x5B, 0x8C, 0x5A), Qt::BDiagPattern},   // green hatching
    {QColor(0xA0, 0x3A, 0x3A), Qt::CrossPattern},   // red cross-hatching
};

QString number(const QLocale& locale, double v) { return locale.toString(static_cast<qlonglong>(std::llround(v))); }

// A round step that gives about five ticks up to `max`.
double niceStep(double max) {
  if (max <= 5) return 1;
  const double raw = max / 5;
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= f * magnitude) return f * magnitude;
  return 10 * magnitude;
}

double largestBar(const ChartModel& m) {
  double max = 0;
  for (size_t c = 0; c < static_cast<size_t>(m.categories.size()); ++c) {
    double stack = 0;
    for (const ChartSeries& s : m.series) {
      max = std::max(max, s.values[c]);
      stack += s.values[c];
    }
    if (m.stacked) max = std::max(max, stack);
  }
  return max;
}

QAbstractBarSeries* newSeries(const ChartModel& m) {
  if (m.horizontal) {
    if (m.stacked || m.mirrored) return new QHorizontalStackedBarSeries;
    return new QHorizontalBarSeries;
  }
  if (m.stacked) return new QStackedBarSeries;
  return new QBarSeries;
}

}  // namespace

QBrush ChartFactory::seriesBrush(int index) {
  const Fill& f = kFills[index % std::size(kFills)];
  return QBrush(f.color, f.style);
}

QString ChartFactory::describe(const ChartModel& m, const QLocale& locale) {
  QStringList parts{m.name};
  for (const ChartSeries& s : m.series) {
    QStringList values;
    for (int c = 0; c < m.categories.size(); ++c) values << m.categories[c] + QStringLiteral(": ") + number(locale, s.values[c]);
    parts << s.name + QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  if (!m.note.isEmpty()) parts << m.note;
  return parts.join(QStringLiteral(". "));
}

QChart* ChartFactory::create(const ChartModel& m, const QString& printTitle, const QLocale& locale) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTheme(QChart::ChartThemeLight);
  chart->setBackgroundRoundness(0);
  chart->setLocale(locale);
  chart->setLocalizeNumbers(true);
  QString title = QStringLiteral("<b>") + m.name.toHtmlEscaped() + QStringLiteral("</b><br>") + printTitle.toHtmlEscaped();
  if (!m.note.isEmpty()) title += QStringLiteral("<br><i>") + m.note.toHtmlEscaped() + QStringLiteral("</i>");
  chart->setTitle(title);
  QFont titleFont = chart->titleFont();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
  chart->setTitleFont(titleFont);

  QAbstractBarSeries* series = newSeries(m);
  for (size_t i = 0; i < m.series.size(); ++i) {
    const ChartSeries& s = m.series[i];
    auto* set = new QBarSet(s.name);
    const double sign = m.mirrored && i == 0 ? -1 : 1;
    for (double v : s.values) set->append(sign * v);
    set->setBrush(seriesBrush(static_cast<int>(i)));
    set->setPen(QPen(Qt::black, 0.8));
    set->setLabelColor(Qt::black);  // the counts above clustered bars
    series->append(set);
  }
  series->setBarWidth(m.stacked || m.mirrored ? 0.6 : 0.8);
  if (!m.stacked && !m.mirrored) {
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(12);
  }
  chart->addSeries(series);

  auto* categories = new QBarCategoryAxis;
  // Axis labels are rich text: a label such as "<14" must be escaped to show.
  for (const QString& c : m.categories) categories->append(c.toHtmlEscaped());
  categories->setTitleText(m.categoryTitle);
  // Many bars leave each label too little width: they stand upright then.
  if (!m.horizontal && m.categories.size() > 10) categories->setLabelsAngle(-90);
  const double max = std::max(1.0, largestBar(m) * (m.totals.empty() && !m.mirrored ? 1.1 : 1.18));
  const double step = niceStep(max);
  const double top = std::ceil(max / step) * step;

  QAbstractAxis* values = nullptr;
  if (m.mirrored) {
    // Counts to both sides of zero, written without sign.
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(-top, top);
    for (double v = -top; v <= top + step / 2; v += step) axis->append(number(locale, std::abs(v)) + QString(v < 0 ? QStringLiteral("\u200B") : QString()), v);
    axis->setStartValue(-top);
    values = axis;
  } else {
    auto* axis = new QValueAxis;
    axis->setRange(0, top);
    axis->setTickCount(static_cast<int>(std::lround(top / step)) + 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    values = axis;
  }
  values->setTitleText(m.valueTitle);
  chart->addAxis(categories, m.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values, m.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(categories);
  series->attachAxis(values);

  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setMarkerShape(QLegend::MarkerShapeRectangle);

  std::vector<ChartValueLabels::Label> labels;
  for (size_t c = 0; c < m.totals.size(); ++c) {
    labels.push_back({QPointF(static_cast<double>(c), m.totals[c]),
                      QStringLiteral("Total ") + number(locale, m.totals[c]), ChartValueLabels::Above});
  }
  if (m.mirrored) {
    for (size_t i = 0; i < m.series.size(); ++i) {
      const double sign = i == 0 ? -1 : 1;
      for (size_t c = 0; c < m.series[i].values.size(); ++c) {
        const double v = m.series[i].values[c];
        labels.push_back({QPointF(sign * v, static_cast<double>(c)), number(locale, v),
                          i == 0 ? ChartValueLabels::LeftOf : ChartValueLabels::RightOf});
      }
    }
  }
  if (m.stacked && !m.horizontal) {
    // Each segment's count in its middle, in the system's number format.
    std::vector<double> base(m.categories.size(), 0);
    for (size_t i = 0; i < m.series.size(); ++i) {
      const QColor color = i % std::size(kFills) == 0 ? Qt::white : Qt::black;
      for (size_t c = 0; c < m.series[i].values.size(); ++c) {
        const double v = m.series[i].values[c];
        if (v > 0) {
          labels.push_back({QPointF(static_cast<double>(c), base[c] + v / 2), number(locale, v), ChartValueLabels::Inside,
                            base[c], base[c] + v, color});
        }
        base[c] += v;
      }
    }
  }
  if (!labels.empty()) new ChartValueLabels(chart, series, std::move(labels));
  return chart;
}

}  // namespace tabulex
