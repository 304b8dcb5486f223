#include "FilterCombo.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace tabulex {

QString FilterCombo::allEntry() { return QStringLiteral("(Todos)"); }

FilterCombo::FilterCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  setFocusPolicy(Qt::ClickFocus);
  addItem(allEntry());
  setEditText(QString());
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString text = index <= 0 ? QString() : itemText(index);
    {
      const QSignalBlocker block(this);
      setEditText(text);
    }
    emit filterEntered(text);
  });
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { emit filterEntered(currentText().trimmed()); });
}

void FilterCombo::setValues(const QStringList& values) {
  const QSignalBlocker block(this);
  const QString typed = currentText();
  clear();
  addItem(allEntry());
  addItems(values);
  setEditText(typed);
}

void FilterCombo::showPopup() {
  emit aboutToShowValues();
  QComboBox::showPopup();
}

}  // namespace tabulex
