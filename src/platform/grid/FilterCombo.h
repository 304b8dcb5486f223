#pragma once
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "FilterCondition.h"

namespace tabulex {

class FilterValueList;

// One cell of the filter row: a box to type a condition in (confirmed with
// Enter) and a drop-down with the column's values to tick, filled just
// before it opens (the values depend on the other columns' filters).
class FilterCombo : public QComboBox {
  Q_OBJECT
 public:
  static QString allEntry();     // "(Todos)": every value, no filter
  static QString blanksEntry();  // "(Vacíos)": the blank cells

  explicit FilterCombo(QWidget* parent = nullptr);

  // What the drop-down offers next: `values` (and "(Vacíos)" when the column
  // has blank cells), ticked as `current` lets them through.
  void setChoices(const QStringList& values, bool blanks, const FilterCondition& current);
  // Shows the column's filter as applied; typing that is not confirmed goes
  // back to it on Esc.
  void showApplied(const QString& text);
  void showPopup() override;
  void hidePopup() override;
  FilterValueList* valueList() const;  // nullptr until first opened

 signals:
  void aboutToShowValues();
  // The user confirmed a typed condition; empty clears.
  void filterEntered(const QString& text);
  // The user ticked values in the drop-down; `all` clears the filter.
  void valuesChosen(const QStringList& values, bool blanks, bool all);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString applied_;
  QStringList values_;
  bool blanks_ = false;
  FilterCondition current_;
  QPointer<FilterValueList> list_;
};

}  // namespace tabulex
