#pragma once
#include <QPointer>
#include <QTableView>

#include <QMenu>

namespace tabulex {

// The rows part of a GridView: whole-row selection without a focused cell,
// "<Sin datos>" when there is no row, the copy keys and the popup menu.
class GridTableView : public QTableView {
  Q_OBJECT
 public:
  static QString noDataText();  // "<Sin datos>"

  explicit GridTableView(QWidget* parent = nullptr);
  void setPopupMenu(QMenu* menu) { popup_ = menu; }
  QMenu* popupMenu() const { return popup_; }

 signals:
  void copyRequested();  // Ctrl+C, Ctrl+Insert

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointer<QMenu> popup_;
};

}  // namespace tabulex
