#include "ValueCheckModel.h"

#include <numeric>

#include "FilterCondition.h"

namespace tabulex {

QString ValueCheckModel::allEntry() { return QStringLiteral("(Todos)"); }

QString ValueCheckModel::blanksEntry() { return QStringLiteral("(Vacíos)"); }

void ValueCheckModel::reset(QStringList values, std::vector<char> ticked, bool hasBlanks, bool blanksTicked) {
  beginResetModel();
  values_ = std::move(values);
  ticked_ = std::move(ticked);
  ticked_.resize(static_cast<size_t>(values_.size()), 1);
  hasBlanks_ = hasBlanks;
  blanksTicked_ = hasBlanks && blanksTicked;
  search_.clear();
  shown_.resize(ticked_.size());
  std::iota(shown_.begin(), shown_.end(), 0);
  endResetModel();
}

void ValueCheckModel::setSearch(const QString& text) {
  beginResetModel();
  search_ = FilterCondition::fold(text.trimmed());
  shown_.clear();
  for (int i = 0; i < values_.size(); ++i) {
    if (search_.isEmpty() || FilterCondition::fold(values_[i]).contains(search_)) shown_.push_back(i);
  }
  endResetModel();
}

int ValueCheckModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : firstValueRow() + static_cast<int>(shown_.size());
}

Qt::CheckState ValueCheckModel::allState() const {
  int ticked = 0, total = 0;
  if (showsBlanks()) {
    ++total;
    ticked += blanksTicked_ ? 1 : 0;
  }
  for (int i : shown_) {
    ++total;
    ticked += ticked_[static_cast<size_t>(i)];
  }
  if (ticked == 0) return Qt::Unchecked;
  return ticked == total ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant ValueCheckModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  if (row == 0) {
    if (role == Qt::DisplayRole) return allEntry();
    if (role == Qt::CheckStateRole) return allState();
    return {};
  }
  if (showsBlanks() && row == 1) {
    if (role == Qt::DisplayRole) return blanksEntry();
    if (role == Qt::CheckStateRole) return blanksTicked_ ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  const int value = shown_[static_cast<size_t>(row - firstValueRow())];
  if (role == Qt::DisplayRole) return values_[value];
  if (role == Qt::CheckStateRole) return ticked_[static_cast<size_t>(value)] ? Qt::Checked : Qt::Unchecked;
  return {};
}

void ValueCheckModel::setShownTicks(bool ticked) {
  if (showsBlanks()) blanksTicked_ = ticked;
  for (int i : shown_) ticked_[static_cast<size_t>(i)] = ticked ? 1 : 0;
}

void ValueCheckModel::toggle(int row) {
  if (row < 0 || row >= rowCount()) return;
  if (row == 0) {
    setShownTicks(allState() != Qt::Checked);
  } else if (showsBlanks() && row == 1) {
    blanksTicked_ = !blanksTicked_;
  } else {
    char& t = ticked_[static_cast<size_t>(shown_[static_cast<size_t>(row - firstValueRow())])];
    t = t ? 0 : 1;
  }
  // "(Todos)" follows every change; a change through it touches every row.
  emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

bool ValueCheckModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole) return false;
  const bool wanted = value.toInt() != Qt::Unchecked;
  const bool now = data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
  if (index.row() == 0 ? wanted != (allState() == Qt::Checked) : wanted != now) toggle(index.row());
  return true;
}

Qt::ItemFlags ValueCheckModel::flags(const QModelIndex& index) const {
  // Not user-checkable: the list toggles on a click anywhere on the entry, once.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

ValueCheckModel::Choice ValueCheckModel::choice() const {
  Choice c;
  if (search_.isEmpty()) {
    c.blanks = blanksTicked_;
    for (int i = 0; i < values_.size(); ++i)
      if (ticked_[static_cast<size_t>(i)]) c.values << values_[i];
    c.all = c.values.size() == values_.size() && (blanksTicked_ || !hasBlanks_);
  } else {
    // With a search, what is ticked among what it found.
    for (int i : shown_)
      if (ticked_[static_cast<size_t>(i)]) c.values << values_[i];
  }
  c.none = c.values.isEmpty() && !c.blanks;
  return c;
}

}  // namespace tabulex
