#pragma once
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "GridContent.h"
#include "GridNavigator.h"
#include "GridRowSet.h"

class QFrame;
class QMenu;
class QTableView;

namespace tabulex {

class Dataset;
class FilterHeader;
class GridModel;
class GridTableView;

// A data-bound table view: the rows of a Dataset with a filter row above
// them, a footer strip and a navigator bar below, whole-row multi-selection,
// sorting by a header click and "<Sin datos>" when no row shows. It never
// copies rows: it keeps the shown rows as indices into the data set.
// Columns belong to the caller; they survive a change of the data set's
// fields (a column whose field is gone shows nothing until it returns).
// Change notices of the data set are coalesced: the view refreshes at most
// once per kRefreshDelayMs, and at once when asked for its content.
class GridView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultColumnWidth = 64;  // the narrowest default
  static constexpr int kRefreshDelayMs = 50;

  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;

  void setDataset(Dataset* dataset);  // nullptr detaches (no rows shown); re-attaching refreshes
  Dataset* dataset() const;

  void clearColumns();
  void addColumn(const QString& fieldName, const QString& caption, int width = -1);  // -1: default width
  void addColumnsForAllFields();  // one per field in field order, caption = field name; skips names present
  bool hasColumn(const QString& fieldName) const;
  int columnCount() const;
  QString columnCaption(int c) const;
  QString columnFieldName(int c) const;
  int columnWidth(int c) const;
  void setColumnWidth(const QString& fieldName, int px);

  GridContent content() const;           // every row shown, view order, visible columns in display order
  GridContent selectionContent() const;  // the selected rows in view order (none -> no rows)
  QString clipboardText(bool copyAll) const;
  void CopyToClipboard(bool ACopyAll);

  // The filter row (see FilterCondition): a typed condition (empty clears),
  // or values ticked in the drop-down (with the blank cells when `blanks`).
  void setColumnFilter(int column, const QString& typed);
  void setColumnFilterValues(int column, const QStringList& values, bool blanks);
  QString columnFilter(int column) const;  // as the filter row shows it
  void clearFilters();
  QStringList filterValues(int column) const;  // the drop-down's values, sorted
  GridRowSet::Choices filterChoices(int column) const;

  void sortByColumn(int column, Qt::SortOrder order);
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

  void selectViewRows(const std::vector<int>& viewRows);
  void selectAllRows();
  std::vector<int> selectedViewRows() const;
  int currentViewRow() const;  // the focused row, -1 when none

  int visibleRowCount() const;
  bool showsNoDataText() const;
  void setPopupMenu(QMenu* menu);
  QTableView* tableView() const;
  FilterHeader* filterHeader() const { return header_; }
  GridNavigator* navigator() const { return navigator_; }
  QString infoText() const;

  void refresh();  // re-reads the data set now

 private:
  struct Column {
    QString fieldName;
    QString caption;
    int width = kDefaultColumnWidth;
    int field = -1;  // index in the data set, -1 when it has no such field
    QString filter;        // as typed
    QStringList ticked;    // values ticked in the drop-down (when byValues)
    bool tickedBlanks = false;
    bool byValues = false;
    bool hasFilter() const { return byValues || !filter.trimmed().isEmpty(); }
    void clearFilter() {
      filter.clear();
      ticked.clear();
      tickedBlanks = false;
      byValues = false;
    }
  };

  void onStructureChanged();
  void onRowsChanged();
  void bindFields();
  std::vector<GridRowSet::Filter> activeFilters() const;
  FilterCondition conditionOf(const Column& c) const;
  void appendColumn(const QString& fieldName, const QString& caption, int width);
  int defaultWidth(const QString& caption, int field) const;
  void rebuildModel();
  void applyFilters();
  void flushPending() const;
  void updateInfo();
  void moveTo(int viewRow);
  void navigate(GridNavigator::Button which);
  void onHeaderClicked(int column);
  GridContent contentOf(std::vector<int> rows) const;

  QPointer<Dataset> dataset_;
  std::vector<QMetaObject::Connection> datasetConnections_;
  std::vector<Column> columns_;
  GridRowSet rows_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  int bookmark_ = -1;  // data set row
  bool rebuilding_ = false;
  bool pending_ = false;
  QTimer refreshTimer_;

  GridModel* model_ = nullptr;
  GridTableView* view_ = nullptr;
  FilterHeader* header_ = nullptr;
  QFrame* footer_ = nullptr;
  GridNavigator* navigator_ = nullptr;
};

}  // namespace tabulex
