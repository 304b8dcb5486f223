#include "ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace tabulex {

namespace {

// Greedy bands: as many columns as fit; a column wider than the page gets a
// band of its own (and is cut at the page edge).
std::vector<ReportLayout::Range> columnBands(const std::vector<double>& widths, double pageWidth) {
  std::vector<ReportLayout::Range> bands;
  const int n = static_cast<int>(widths.size());
  int first = 0;
  while (first < n) {
    int end = first + 1;
    double used = widths[first];
    while (end < n && used + widths[end] <= pageWidth) used += widths[end++];
    bands.push_back({first, end});
    first = end;
  }
  if (bands.empty()) bands.push_back({0, 0});
  return bands;
}

int rowsThatFit(double space, double rowHeight) {
  if (rowHeight <= 0) return 1;
  // A small tolerance keeps rounding from dropping a row that fits exactly.
  return std::max(1, static_cast<int>(std::floor(space / rowHeight + 1e-9)));
}

}  // namespace

ReportLayout ReportLayout::paginate(const Metrics& m) {
  ReportLayout layout;
  layout.bands_ = columnBands(m.columnWidths, m.pageWidth);

  double space = m.pageHeight - m.headerHeight - m.titleHeight;  // first row of pages
  int row = 0;
  double left = space;  // height left on the last row of pages
  do {
    const int fit = rowsThatFit(space, m.rowHeight);
    const int end = std::min(m.rowCount, row + fit);
    layout.rowPages_.push_back({row, end});
    left = space - (end - row) * m.rowHeight;
    row = end;
    space = m.pageHeight - m.headerHeight;
  } while (row < m.rowCount);

  // The footer strip goes after the last row, on a page of its own when the
  // last one is full.
  if (m.footerHeight > 0 && left + 1e-9 < m.footerHeight && m.rowCount > 0) {
    layout.rowPages_.push_back({m.rowCount, m.rowCount});
  }
  return layout;
}

}  // namespace tabulex
