#include "FilterCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <vector>

#include "FilterValueList.h"
#include "ValueCheckModel.h"

namespace tabulex {

QString FilterCombo::allEntry() { return ValueCheckModel::allEntry(); }

QString FilterCombo::blanksEntry() { return ValueCheckModel::blanksEntry(); }

FilterCombo::FilterCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  setFocusPolicy(Qt::ClickFocus);
  setEditText(QString());
  lineEdit()->setPlaceholderText(QString());
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
    // Enter on the text as applied (the ticked values spelt out) changes nothing.
    if (currentText() == applied_) return;
    emit filterEntered(currentText().trimmed());
  });
  lineEdit()->installEventFilter(this);
}

void FilterCombo::showApplied(const QString& text) {
  applied_ = text;
  const QSignalBlocker block(this);
  setEditText(text);
}

bool FilterCombo::eventFilter(QObject* watched, QEvent* event) {
  // Esc while typing puts back the filter as applied (the typing is the
  // "editor" Esc closes); with nothing typed it goes on to the window.
  if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && currentText() != applied_) {
    showApplied(applied_);
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void FilterCombo::setChoices(const QStringList& values, bool blanks, const FilterCondition& current) {
  values_ = values;
  blanks_ = blanks;
  current_ = current;
}

void FilterCombo::showPopup() {
  emit aboutToShowValues();
  if (!list_) {
    list_ = new FilterValueList(this);
    connect(list_, &FilterValueList::chosen, this, [this](const QStringList& values, bool blanks, bool all) {
      emit valuesChosen(values, blanks, all);
    });
  }
  // With no condition every value starts ticked; otherwise those it lets
  // through.
  std::vector<char> ticked(static_cast<size_t>(values_.size()), 1);
  if (current_.isActive()) {
    for (qsizetype i = 0; i < values_.size(); ++i) ticked[static_cast<size_t>(i)] = current_.matchesText(values_[i]) ? 1 : 0;
  }
  const bool blanksTicked = !current_.isActive() || current_.matchesText(QString());
  list_->setValues(values_, ticked, blanks_, blanksTicked);
  list_->popUp(this, width());
}

FilterValueList* FilterCombo::valueList() const { return list_.data(); }

void FilterCombo::hidePopup() {
  if (list_) list_->close();
  QComboBox::hidePopup();
}

}  // namespace tabulex
