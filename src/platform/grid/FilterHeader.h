#pragma once
#include <QHeaderView>
#include <vector>

#include "FilterCondition.h"

class QTableView;

namespace tabulex {

class FilterCombo;

// The column header with the filter row: captions on top, one editable
// drop-down per column below them, kept under its column as columns are
// resized, moved or scrolled.
class FilterHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit FilterHeader(QTableView* view);

  void setEditorCount(int count);  // one editor per column
  int editorCount() const { return static_cast<int>(editors_.size()); }
  void setFilterText(int column, const QString& text);  // shows it, emits nothing
  QString filterText(int column) const;
  void setChoices(int column, const QStringList& values, bool blanks, const FilterCondition& current);
  FilterCombo* editor(int column) const;

  QSize sizeHint() const override;

 signals:
  void filterChanged(int column, const QString& text);
  void valuesChosen(int column, const QStringList& values, bool blanks, bool all);
  void valuesWanted(int column);

 protected:
  void updateGeometries() override;

 private:
  int captionHeight() const;
  int editorHeight() const;
  void placeEditors();

  std::vector<FilterCombo*> editors_;
  int editorHeight_ = 0;
};

}  // namespace tabulex
