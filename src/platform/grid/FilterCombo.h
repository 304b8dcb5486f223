#pragma once
#include <QComboBox>

namespace tabulex {

// One cell of the filter row: an editable drop-down whose list is filled
// just before it opens (the values depend on the other columns' filters).
class FilterCombo : public QComboBox {
  Q_OBJECT
 public:
  static QString allEntry();  // "(Todos)": clears the column's filter

  explicit FilterCombo(QWidget* parent = nullptr);
  // "(Todos)" then `values`; the typed text stays as it is.
  void setValues(const QStringList& values);
  void showPopup() override;

 signals:
  void aboutToShowValues();
  // The user chose a value or confirmed a typed one; empty clears.
  void filterEntered(const QString& text);
};

}  // namespace tabulex
