#include "ChartValueLabels.h"

#include <QFontMetricsF>
#include <cmath>
#include <QGraphicsSimpleTextItem>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>

namespace tabulex {

ChartValueLabels::ChartValueLabels(QChart* chart, QAbstractSeries* series, std::vector<Label> labels)
    : QObject(chart), chart_(chart), series_(series), labels_(std::move(labels)) {
  for (const Label& label : labels_) {
    auto* item = new QGraphicsSimpleTextItem(label.text, chart_);
    item->setZValue(10);
    item->setBrush(label.color);
    QFont f = item->font();
    f.setBold(label.placement != Inside);
    item->setFont(f);
    items_.push_back(item);
  }
  connect(chart_, &QChart::plotAreaChanged, this, [this] { place(); });
  place();
}

void ChartValueLabels::place() {
  constexpr double kGap = 4;
  for (size_t i = 0; i < labels_.size(); ++i) {
    const QPointF p = chart_->mapToPosition(labels_[i].at, series_);
    const QRectF box = items_[i]->boundingRect();
    switch (labels_[i].placement) {
      case Above: items_[i]->setPos(p.x() - box.width() / 2, p.y() - box.height() - kGap); break;
      case LeftOf: items_[i]->setPos(p.x() - box.width() - kGap, p.y() - box.height() / 2); break;
      case RightOf: items_[i]->setPos(p.x() + kGap, p.y() - box.height() / 2); break;
      case Inside: {
        const double low = chart_->mapToPosition(QPointF(labels_[i].at.x(), labels_[i].low), series_).y();
        const double high = chart_->mapToPosition(QPointF(labels_[i].at.x(), labels_[i].high), series_).y();
        items_[i]->setVisible(std::abs(low - high) >= box.height());
        items_[i]->setPos(p.x() - box.width() / 2, p.y() - box.height() / 2);
        break;
      }
    }
  }
}

}  // namespace tabulex
