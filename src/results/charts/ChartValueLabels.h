#pragma once
#include <QObject>
#include <QPointF>
#include <QString>
#include <vector>

class QChart;
class QAbstractSeries;
class QGraphicsSimpleTextItem;

namespace tabulex {

// Texts placed at points of a chart's value space (a bar's total, the count
// at the end of a pyramid's bar), moved whenever the plot area changes.
class ChartValueLabels : public QObject {
 public:
  enum Placement { Above, LeftOf, RightOf };
  struct Label {
    QPointF at;  // in the series' value space
    QString text;
    Placement placement;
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
