#pragma once
#include <QColor>
#include <QLocale>
#include <QSizeF>
#include <QString>

#include "ChartModel.h"
#include "ChartScene.h"

namespace tabulex {

// Lays a chart model out as shapes (ChartScene) at a given size: the title
// block (name in bold, the print title, the note in italics), the value axis
// with round steps, the categories (upright when there are many), the bars
// of every kind the models ask for (clustered, stacked, horizontal, the
// mirrored pyramid), their counts, and the legend at the bottom. Numbers
// follow the locale. Texts are measured with Qt's font metrics, so an
// application object must exist; no window is needed.
class ChartLayout {
 public:
  struct Fill {
    QColor color;
    ChartItem::Hatch hatch;
  };
  // Fills chosen by lightness first (dark, light, then hatched on white), so
  // that a grayscale page still tells the series apart.
  static Fill seriesFill(int index);

  // A round step that gives about five ticks up to `max`.
  static double niceStep(double max);

  // `family` empty: the charts' own (ChartFont).
  static ChartScene build(const ChartModel& model, const QString& printTitle, const QSizeF& size,
                          const QLocale& locale = QLocale(), const QString& family = QString());

  // The chart as text, for screen readers and the SVG's description: title,
  // then each series with its values per category.
  static QString describe(const ChartModel& model, const QLocale& locale = QLocale());

  // A count as the chart writes it.
  static QString number(const QLocale& locale, double value);
};

}  // namespace tabulex
