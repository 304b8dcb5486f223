#pragma once
#include <QString>
#include <QWidget>
#include <optional>

#include "ChartModel.h"
#include "ChartScene.h"

namespace tabulex {

// Shows one chart, laid out afresh at the widget's own size so that its
// texts keep the screen's sizes however large the window.
class ChartView : public QWidget {
 public:
  explicit ChartView(QWidget* parent = nullptr);

  void setChart(ChartModel model, QString printTitle);
  void clear();
  bool hasChart() const { return model_.has_value(); }

  // The chart as drawn at the present size (empty without a chart).
  const ChartScene& scene() const;

  QSize sizeHint() const override { return {800, 500}; }
  QSize minimumSizeHint() const override { return {240, 160}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::optional<ChartModel> model_;
  QString printTitle_;
  mutable ChartScene scene_;
  mutable bool stale_ = true;
};

}  // namespace tabulex
