#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

namespace tabulex {

// The navigator bar under a grid's rows: record moves, refresh, bookmark,
// filter reset and the information panel ("Registro N de M").
class GridNavigator : public QWidget {
  Q_OBJECT
 public:
  enum Button { First, PriorPage, Prior, Next, NextPage, Last, Refresh, SetBookmark, GotoBookmark, Filter, ButtonCount };

  explicit GridNavigator(QWidget* parent = nullptr);
  void setInfo(const QString& text);
  QString info() const;
  QToolButton* button(Button which) const { return buttons_[which]; }

 signals:
  void clicked(tabulex::GridNavigator::Button which);

 private:
  QToolButton* buttons_[ButtonCount] = {};
  QLabel* info_ = nullptr;
};

}  // namespace tabulex
