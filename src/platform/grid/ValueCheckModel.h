#pragma once
#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace tabulex {

// The entries of a column's value list: "(Todos)", "(Vacíos)" when the column
// has blank cells, then one per value, each with a tick. A search keeps the
// values that contain its text (case and accents aside) and hides
// "(Vacíos)"; "(Todos)" ticks or clears what is shown and shows whether all,
// some or none of it is ticked.
class ValueCheckModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static QString allEntry();     // "(Todos)"
  static QString blanksEntry();  // "(Vacíos)"

  using QAbstractListModel::QAbstractListModel;

  // `ticked[i]` for `values[i]`.
  void reset(QStringList values, std::vector<char> ticked, bool hasBlanks, bool blanksTicked);
  void setSearch(const QString& text);
  const QString& search() const { return search_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void toggle(int row);

  // What the ticks choose: the ticked values (only those shown while a
  // search is on) and the blanks; `all` when nothing is left out.
  struct Choice {
    QStringList values;
    bool blanks = false;
    bool all = false;
    bool none = false;
  };
  Choice choice() const;

  const QStringList& values() const { return values_; }

 private:
  bool showsBlanks() const { return hasBlanks_ && search_.isEmpty(); }
  int firstValueRow() const { return showsBlanks() ? 2 : 1; }
  Qt::CheckState allState() const;
  void setShownTicks(bool ticked);

  QStringList values_;
  std::vector<char> ticked_;
  bool hasBlanks_ = false;
  bool blanksTicked_ = false;
  QString search_;
  std::vector<int> shown_;  // indices into values_
};

}  // namespace tabulex
