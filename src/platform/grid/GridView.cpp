#include "GridView.h"

#include <QFontMetrics>

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <algorithm>

#include "ClipboardText.h"
#include "Dataset.h"
#include "FilterHeader.h"
#include "GridModel.h"
#include "GridTableView.h"

namespace tabulex {

GridView::GridView(QWidget* parent) : QWidget(parent) {
  model_ = new GridModel(this);
  view_ = new GridTableView(this);
  view_->setObjectName(QStringLiteral("filas"));
  header_ = new FilterHeader(view_);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  footer_ = new QFrame(this);
  footer_->setObjectName(QStringLiteral("pie"));
  footer_->setFrameShape(QFrame::StyledPanel);
  footer_->setFrameShadow(QFrame::Sunken);
  footer_->setFixedHeight(view_->verticalHeader()->defaultSectionSize() + 4);
  navigator_ = new GridNavigator(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  layout->addWidget(footer_);
  layout->addWidget(navigator_);

  refreshTimer_.setSingleShot(true);
  refreshTimer_.setInterval(kRefreshDelayMs);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { flushPending(); });

  connect(header_, &FilterHeader::filterChanged, this, &GridView::setColumnFilter);
  connect(header_, &FilterHeader::valuesWanted, this, [this](int c) {
    const GridRowSet::Choices choices = filterChoices(c);
    header_->setChoices(c, choices.values, choices.blanks,
                        c < columnCount() ? conditionOf(columns_[static_cast<size_t>(c)]) : FilterCondition());
  });
  connect(header_, &FilterHeader::valuesChosen, this, [this](int c, const QStringList& values, bool blanks, bool all) {
    if (all)
      setColumnFilter(c, QString());
    else
      setColumnFilterValues(c, values, blanks);
  });
  connect(header_, &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
  connect(header_, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
    if (!rebuilding_ && c >= 0 && c < columnCount()) columns_[static_cast<size_t>(c)].width = size;
  });
  connect(view_, &GridTableView::copyRequested, this, [this] { CopyToClipboard(false); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateInfo(); });
  connect(navigator_, &GridNavigator::clicked, this, &GridView::navigate);
  rebuildModel();
}

GridView::~GridView() = default;

// --- data set -----------------------------------------------------------------

void GridView::setDataset(Dataset* dataset) {
  for (const auto& c : datasetConnections_) disconnect(c);
  datasetConnections_.clear();
  dataset_ = dataset;
  pending_ = false;
  refreshTimer_.stop();
  bookmark_ = -1;
  if (dataset) {
    datasetConnections_.push_back(connect(dataset, &Dataset::structureChanged, this, &GridView::onStructureChanged));
    datasetConnections_.push_back(connect(dataset, &Dataset::rowsChanged, this, &GridView::onRowsChanged));
    datasetConnections_.push_back(connect(dataset, &QObject::destroyed, this, [this] { setDataset(nullptr); }));
  }
  onStructureChanged();
}

Dataset* GridView::dataset() const { return dataset_; }

void GridView::onStructureChanged() {
  bindFields();
  pending_ = false;
  refreshTimer_.stop();
  rows_.reset(dataset_);
  rebuildModel();
}

void GridView::onRowsChanged() {
  // A summary run posts a million times: note it, refresh once later.
  pending_ = true;
  if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void GridView::flushPending() const {
  if (!pending_) return;
  auto* self = const_cast<GridView*>(this);
  self->refreshTimer_.stop();
  self->refresh();
}

void GridView::refresh() {
  pending_ = false;
  refreshTimer_.stop();
  rows_.reset(dataset_);
  rebuildModel();
}

void GridView::bindFields() {
  const bool bound = dataset_ && dataset_->isActive();
  for (Column& c : columns_) c.field = bound ? dataset_->fieldIndex(c.fieldName) : -1;
  // A filter or a sort on a field that went away ends with it. While the
  // data set is merely closed or detached, both are kept for its return.
  if (bound) {
    for (Column& c : columns_) {
      if (c.field < 0) c.clearFilter();
    }
    if (sortColumn_ >= 0 && columns_[static_cast<size_t>(sortColumn_)].field < 0) sortColumn_ = -1;
  }
  rows_.configure(activeFilters(), sortColumn_ >= 0 ? columns_[static_cast<size_t>(sortColumn_)].field : -1, sortOrder_);
}

FilterCondition GridView::conditionOf(const Column& c) const {
  if (c.byValues) return FilterCondition::values(c.ticked, c.tickedBlanks);
  const FieldType type = c.field >= 0 && dataset_ && dataset_->isActive() ? dataset_->field(c.field).type : FieldType::Text;
  return FilterCondition::typed(c.filter, type);
}

std::vector<GridRowSet::Filter> GridView::activeFilters() const {
  std::vector<GridRowSet::Filter> filters;
  for (const Column& c : columns_) {
    if (c.field >= 0 && c.hasFilter()) filters.push_back({c.field, conditionOf(c)});
  }
  return filters;
}

// --- model and header -------------------------------------------------------------

void GridView::rebuildModel() {
  rebuilding_ = true;
  std::vector<int> fields;
  QStringList captions;
  for (const Column& c : columns_) {
    fields.push_back(c.field);
    captions << c.caption;
  }
  const bool columnsChanged = header_->editorCount() != columnCount();
  model_->reset(dataset_, std::move(fields), std::move(captions), &rows_.visible());
  if (columnsChanged) header_->setEditorCount(columnCount());
  for (int c = 0; c < columnCount(); ++c) {
    const Column& col = columns_[static_cast<size_t>(c)];
    header_->resizeSection(c, col.width);
    header_->setFilterText(c, columnFilter(c));
  }
  // The table view turns the header's arrow off as long as its own sorting
  // is off (the view sorts its row vector itself): turn it on here.
  header_->setSortIndicatorShown(sortColumn_ >= 0);
  header_->setSortIndicator(sortColumn_, sortOrder_);
  rebuilding_ = false;
  if (model_->rowCount() > 0) {
    // The first row is focused, not selected: nothing is copied until the
    // user selects.
    view_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  updateInfo();
  view_->viewport()->update();
}

void GridView::updateInfo() {
  const int current = view_->currentIndex().isValid() ? view_->currentIndex().row() + 1 : 0;
  navigator_->setInfo(QStringLiteral("Registro %1 de %2").arg(current).arg(model_->rowCount()));
}

// --- columns ------------------------------------------------------------------------

void GridView::clearColumns() {
  columns_.clear();
  sortColumn_ = -1;
  rows_.setFilters({});
  rows_.setSort(-1, sortOrder_);
  rebuildModel();
}

void GridView::addColumn(const QString& fieldName, const QString& caption, int width) {
  appendColumn(fieldName, caption, width);
  rebuildModel();
}

void GridView::appendColumn(const QString& fieldName, const QString& caption, int width) {
  Column c;
  c.fieldName = fieldName;
  c.caption = caption;
  c.field = dataset_ && dataset_->isActive() ? dataset_->fieldIndex(fieldName) : -1;
  c.width = width < 0 ? defaultWidth(caption, c.field) : width;
  columns_.push_back(c);
}

// A column without a width of its own is wide enough for its caption and for
// typical values of its field, never narrower than the grid's default.
int GridView::defaultWidth(const QString& caption, int field) const {
  const QFontMetrics metrics(font());
  int width = metrics.horizontalAdvance(caption) + 24;  // room for the sort mark
  if (field >= 0) {
    const FieldDef def = dataset_->field(field);
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    switch (def.type) {
      case FieldType::Date: width = std::max(width, metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 12); break;
      case FieldType::DateTime: width = std::max(width, digit * 20); break;
      case FieldType::Float: width = std::max(width, digit * 17); break;  // 15 significant digits
      case FieldType::Text: width = std::max(width, std::min(def.size, 30) * digit); break;
      default: break;
    }
  }
  return std::max(width, int(kDefaultColumnWidth));
}

void GridView::addColumnsForAllFields() {
  if (!dataset_) return;
  for (int f = 0; f < dataset_->fieldCount(); ++f) {
    const QString name = dataset_->field(f).name;
    if (!hasColumn(name)) appendColumn(name, name, -1);
  }
  rebuildModel();
}

bool GridView::hasColumn(const QString& fieldName) const {
  return std::any_of(columns_.begin(), columns_.end(),
                     [&](const Column& c) { return c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0; });
}

int GridView::columnCount() const { return static_cast<int>(columns_.size()); }

QString GridView::columnCaption(int c) const { return columns_.at(static_cast<size_t>(c)).caption; }

QString GridView::columnFieldName(int c) const { return columns_.at(static_cast<size_t>(c)).fieldName; }

int GridView::columnWidth(int c) const { return columns_.at(static_cast<size_t>(c)).width; }

void GridView::setColumnWidth(const QString& fieldName, int px) {
  for (int c = 0; c < columnCount(); ++c) {
    if (columns_[static_cast<size_t>(c)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
      columns_[static_cast<size_t>(c)].width = px;
      header_->resizeSection(c, px);
    }
  }
}

// --- filter and sort ------------------------------------------------------------------

void GridView::setColumnFilter(int column, const QString& typed) {
  if (column < 0 || column >= columnCount()) return;
  flushPending();
  Column& c = columns_[static_cast<size_t>(column)];
  c.clearFilter();
  c.filter = typed;
  applyFilters();
}

void GridView::setColumnFilterValues(int column, const QStringList& values, bool blanks) {
  if (column < 0 || column >= columnCount()) return;
  flushPending();
  Column& c = columns_[static_cast<size_t>(column)];
  c.clearFilter();
  c.byValues = true;
  c.ticked = values;
  c.tickedBlanks = blanks;
  applyFilters();
}

QString GridView::columnFilter(int column) const {
  if (column < 0 || column >= columnCount()) return QString();
  const Column& c = columns_[static_cast<size_t>(column)];
  return c.byValues ? FilterCondition::values(c.ticked, c.tickedBlanks).text() : c.filter;
}

void GridView::clearFilters() {
  flushPending();
  for (Column& c : columns_) c.clearFilter();
  applyFilters();
}

void GridView::applyFilters() {
  rows_.setFilters(activeFilters());
  rebuildModel();
}

QStringList GridView::filterValues(int column) const { return filterChoices(column).values; }

GridRowSet::Choices GridView::filterChoices(int column) const {
  flushPending();
  if (column < 0 || column >= columnCount()) return {};
  return rows_.distinctChoices(columns_[static_cast<size_t>(column)].field);
}

void GridView::sortByColumn(int column, Qt::SortOrder order) {
  if (column >= columnCount()) return;
  flushPending();
  sortColumn_ = column;
  sortOrder_ = order;
  rows_.setSort(column >= 0 ? columns_[static_cast<size_t>(column)].field : -1, order);
  rebuildModel();
}

void GridView::onHeaderClicked(int column) {
  const Qt::SortOrder order =
      column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  sortByColumn(column, order);
}

// --- selection and navigation ---------------------------------------------------------

void GridView::selectViewRows(const std::vector<int>& viewRows) {
  flushPending();
  std::vector<int> rows = viewRows;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const int n = model_->rowCount();
  const int last = model_->columnCount() - 1;
  QItemSelection selection;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (rows[i] >= 0 && rows[j] < n && last >= 0) {
      selection.select(model_->index(rows[i], 0), model_->index(rows[j], last));
    }
    i = j + 1;
  }
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridView::selectAllRows() {
  flushPending();
  view_->selectAll();
}

std::vector<int> GridView::selectedViewRows() const {
  flushPending();
  std::vector<int> rows;
  for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
    for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int GridView::currentViewRow() const {
  flushPending();
  return view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
}

void GridView::moveTo(int viewRow) {
  const int n = model_->rowCount();
  if (n == 0) return;
  const QModelIndex index = model_->index(std::clamp(viewRow, 0, n - 1), 0);
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
  updateInfo();
}

void GridView::navigate(GridNavigator::Button which) {
  flushPending();
  const int current = currentViewRow();
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  const int page = std::max(1, view_->viewport()->height() / rowHeight - 1);
  const auto& visible = rows_.visible();
  switch (which) {
    case GridNavigator::First: return moveTo(0);
    case GridNavigator::PriorPage: return moveTo(current - page);
    case GridNavigator::Prior: return moveTo(current - 1);
    case GridNavigator::Next: return moveTo(current + 1);
    case GridNavigator::NextPage: return moveTo(current + page);
    case GridNavigator::Last: return moveTo(model_->rowCount() - 1);
    case GridNavigator::Refresh: return refresh();
    case GridNavigator::SetBookmark:
      if (current >= 0) bookmark_ = visible[static_cast<size_t>(current)];
      return;
    case GridNavigator::GotoBookmark: {
      const auto it = std::find(visible.begin(), visible.end(), bookmark_);
      if (bookmark_ >= 0 && it != visible.end()) moveTo(static_cast<int>(it - visible.begin()));
      return;
    }
    case GridNavigator::Filter: return clearFilters();
    case GridNavigator::ButtonCount: return;
  }
}

// --- content ----------------------------------------------------------------------------

GridContent GridView::contentOf(std::vector<int> rows) const {
  GridContent content;
  content.dataset = dataset_;
  // Without an open data set there are no rows, and every column keeps its
  // caption; with one, a column whose field is missing has nothing to give.
  const bool bound = dataset_ && dataset_->isActive();
  if (!bound) rows.clear();
  for (int v = 0; v < header_->count(); ++v) {
    const int c = header_->logicalIndex(v);
    if (c < 0 || c >= columnCount() || header_->isSectionHidden(c)) continue;
    const Column& col = columns_[static_cast<size_t>(c)];
    if (bound && col.field < 0) continue;
    GridContent::Column out;
    out.caption = col.caption;
    out.field = col.field;
    out.type = bound ? dataset_->field(col.field).type : FieldType::Text;
    out.width = col.width;
    content.columns.push_back(out);
  }
  content.rows = std::move(rows);
  return content;
}

GridContent GridView::content() const {
  flushPending();
  return contentOf(rows_.visible());
}

GridContent GridView::selectionContent() const {
  const std::vector<int> selected = selectedViewRows();
  const auto& visible = rows_.visible();
  std::vector<int> rows;
  rows.reserve(selected.size());
  for (int r : selected) {
    if (r >= 0 && r < static_cast<int>(visible.size())) rows.push_back(visible[static_cast<size_t>(r)]);
  }
  return contentOf(std::move(rows));
}

QString GridView::clipboardText(bool copyAll) const {
  return tabulex::clipboardText(copyAll ? content() : selectionContent());
}

void GridView::CopyToClipboard(bool ACopyAll) { QGuiApplication::clipboard()->setText(clipboardText(ACopyAll)); }

int GridView::visibleRowCount() const {
  flushPending();
  return model_->rowCount();
}

bool GridView::showsNoDataText() const { return visibleRowCount() == 0; }

void GridView::setPopupMenu(QMenu* menu) { view_->setPopupMenu(menu); }

QTableView* GridView::tableView() const { return view_; }

QString GridView::infoText() const {
  flushPending();
  return navigator_->info();
}

}  // namespace tabulex
