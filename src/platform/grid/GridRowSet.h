#pragma once
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

#include "FilterCondition.h"

namespace tabulex {

class Dataset;

// The rows a grid view shows, as indices into its data set: every row that
// passes the filter row's conditions, in a stable typed sort order.
// The sorted order of all rows is kept, so a filter change is one pass
// without sorting again.
class GridRowSet {
 public:
  struct Filter {
    int field = -1;
    FilterCondition condition;
  };

  // What a column's value list offers.
  struct Choices {
    QStringList values;   // distinct display texts, typed ascending order
    bool blanks = false;  // some passing row has an empty cell there
  };

  // Starts over on `dataset` (nullptr or inactive: no rows); keeps the sort
  // field and filters, which the caller re-validates.
  void reset(const Dataset* dataset);
  void setSort(int field, Qt::SortOrder order);  // field -1: data order
  // Sets filters and sort without computing; the next reset() applies them.
  void configure(std::vector<Filter> filters, int sortField, Qt::SortOrder order);
  void setFilters(std::vector<Filter> filters);

  const std::vector<int>& visible() const { return visible_; }
  int sortField() const { return sortField_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

  // Distinct display texts of `field` over the rows that pass every filter
  // except those on `field` itself, in typed ascending order; texts that
  // differ only in case appear once (as first met); empty texts are left out
  // of the values and reported as `blanks`.
  Choices distinctChoices(int field) const;
  QStringList distinctValues(int field) const { return distinctChoices(field).values; }

 private:
  void sortAll();
  void refilter();
  bool passes(int row, int skipField) const;

  const Dataset* dataset_ = nullptr;
  int sortField_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  std::vector<Filter> filters_;
  std::vector<int> sortedAll_;
  std::vector<int> visible_;
};

}  // namespace tabulex
