#pragma once
#include <QObject>
#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

class QChart;
class QAbstractSeries;
class QGraphicsSimpleTextItem;

namespace tabulex {

// Texts placed at points of a chart's value space (a bar's total, the count
// at the end of a pyramid's bar, the count inside a stacked segment), moved
// whenever the plot area changes. A segment's count is hidden while the
// segment is too short to hold it, so that counts never overlap.
class ChartValueLabels : public QObject {
 public:
  enum Placement { Above, LeftOf, RightOf, Inside };
  struct Label {
    QPointF at;  // in the series' value space
    QString text;
    Placement placement;
    // Inside: the segment's ends on the value axis, and the text's colour.
    double low = 0;
    double high = 0;
    QColor color = Qt::black;
  };

  ChartValueLabels(QChart* chart, QAbstractSeries* series, std::vector<Label> labels);

  void place();

 private:
  QChart* chart_;
  QAbstractSeries* series_;
  std::vector<Label> labels_;
  std::vector<QGraphicsSimpleTextItem*> items_;
};

}  // namespace tabulex
