#include "FilterHeader.h"

#include <QScrollBar>
#include <QTableView>

#include "FilterCombo.h"

namespace tabulex {

FilterHeader::FilterHeader(QTableView* view) : QHeaderView(Qt::Horizontal, view) {
  setSectionsClickable(true);
  setSortIndicatorShown(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // a cut caption keeps its start
  editorHeight_ = FilterCombo().sizeHint().height();
  connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
  connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditors(); });
}

void FilterHeader::setEditorCount(int count) {
  // Columns are appended or all removed: keep the editors that stay.
  while (editorCount() > count) {
    delete editors_.back();
    editors_.pop_back();
  }
  for (int c = editorCount(); c < count; ++c) {
    auto* e = new FilterCombo(this);
    e->setObjectName(QStringLiteral("filtro%1").arg(c));
    connect(e, &FilterCombo::filterEntered, this, [this, c](const QString& text) { emit filterChanged(c, text); });
    connect(e, &FilterCombo::aboutToShowValues, this, [this, c] { emit valuesWanted(c); });
    connect(e, &FilterCombo::valuesChosen, this,
            [this, c](const QStringList& values, bool blanks, bool all) { emit valuesChosen(c, values, blanks, all); });
    e->show();
    editors_.push_back(e);
  }
  updateGeometries();
}

void FilterHeader::setFilterText(int column, const QString& text) {
  if (FilterCombo* e = editor(column)) e->showApplied(text);
}

QString FilterHeader::filterText(int column) const {
  FilterCombo* e = editor(column);
  return e ? e->currentText() : QString();
}

void FilterHeader::setChoices(int column, const QStringList& values, bool blanks, const FilterCondition& current) {
  if (FilterCombo* e = editor(column)) e->setChoices(values, blanks, current);
}

FilterCombo* FilterHeader::editor(int column) const {
  return column >= 0 && column < editorCount() ? editors_[static_cast<size_t>(column)] : nullptr;
}

int FilterHeader::captionHeight() const { return QHeaderView::sizeHint().height(); }

int FilterHeader::editorHeight() const { return editorHeight_; }

QSize FilterHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(s.height() + editorHeight());
  return s;
}

void FilterHeader::updateGeometries() {
  // The captions are painted in the viewport; the editors sit in the bottom
  // margin below it.
  setViewportMargins(0, 0, 0, editorHeight());
  QHeaderView::updateGeometries();
  placeEditors();
}

void FilterHeader::placeEditors() {
  const int y = captionHeight();
  const int h = editorHeight();
  for (int c = 0; c < editorCount(); ++c) {
    FilterCombo* e = editors_[static_cast<size_t>(c)];
    if (c >= count() || isSectionHidden(c)) {
      e->hide();
      continue;
    }
    e->setGeometry(sectionViewportPosition(c), y, sectionSize(c), h);
    e->show();
  }
}

}  // namespace tabulex
