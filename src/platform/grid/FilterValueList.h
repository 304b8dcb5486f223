#pragma once
#include <QFrame>
#include <QStringList>
#include <vector>

class QLineEdit;
class QListView;
class QPushButton;

namespace tabulex {

class ValueCheckModel;

// The drop-down of a filter-row cell: a search box above a list of values
// with ticks ("(Todos)", "(Vacíos)", the values), and "Aceptar" and
// "Cancelar". Wide enough for its longest value, within the screen.
class FilterValueList : public QFrame {
  Q_OBJECT
 public:
  explicit FilterValueList(QWidget* parent);

  // Fills the list; `ticked[i]` says whether values[i] starts ticked.
  void setValues(const QStringList& values, const std::vector<char>& ticked, bool hasBlanks, bool blanksTicked);
  // Shows the list below `anchor`, at least `minWidth` wide.
  void popUp(QWidget* anchor, int minWidth);

  QLineEdit* searchBox() const { return search_; }
  QListView* list() const { return list_; }
  ValueCheckModel* model() const { return model_; }
  QPushButton* acceptButton() const { return accept_; }
  // The width the longest value needs, border to border.
  int wantedWidth() const;

 signals:
  // Several values (and blanks) chosen; `all` when nothing is left out.
  void chosen(const QStringList& values, bool blanks, bool all);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void acceptChoice();
  void updateButtons();

  QLineEdit* search_ = nullptr;
  QListView* list_ = nullptr;
  ValueCheckModel* model_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tabulex
