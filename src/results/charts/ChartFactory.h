#pragma once
#include <QBrush>
#include <QLocale>
#include <QString>

#include "ChartModel.h"

class QChart;

namespace tabulex {

// Draws a chart model with Qt Charts: bars, Spanish axis titles and legend,
// numbers in the system's format, fills that stay apart in grayscale print
// (distinct lightness, and hatching on the third and fourth series), every
// bar outlined. The chart's title is the model's name over the print title.
class ChartFactory {
 public:
  // A new chart, owned by the caller.
  static QChart* create(const ChartModel& model, const QString& printTitle, const QLocale& locale = QLocale());

  // The fill of the index-th series.
  static QBrush seriesBrush(int index);

  // The chart as text, for screen readers: title, then each series with its
  // values per category.
  static QString describe(const ChartModel& model, const QLocale& locale = QLocale());
};

}  // namespace tabulex
