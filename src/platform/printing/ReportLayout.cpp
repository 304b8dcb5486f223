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
    // A small tolerance keeps rounding from pushing out a column that fits exactly.
    while (end < n && used + widths[end] <= pageWidth + 1e-6) used += widths[end++];
    bands.push_back({first, end});
    first = end;
  }
  if (bands.empty()) bands.push_back({0, 0});
  return bands;
}

int rowsThatFit(double space, double rowHeight) {
  if (rowHeight <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor(space / rowHeight + 1e-9)));
}

}  // namespace

ReportLayout ReportLayout::paginate(const Metrics& m) {
  ReportLayout layout;
  layout.bands_ = columnBands(m.columnWidths, m.pageWidth);
  layout.rowCount_ = std::max(0, m.rowCount);
  const double firstSpace = m.pageHeight - m.headerHeight - m.titleHeight;
  const double laterSpace = m.pageHeight - (m.headerOnEveryPage ? m.headerHeight : 0);
  layout.firstPageRows_ = rowsThatFit(firstSpace, m.rowHeight);
  layout.laterPageRows_ = rowsThatFit(laterSpace, m.rowHeight);

  const int n = layout.rowCount_;
  double left = firstSpace - std::min(n, layout.firstPageRows_) * m.rowHeight;
  int pages = 1;
  if (n > layout.firstPageRows_) {
    const int rest = n - layout.firstPageRows_;
    const int later = (rest + layout.laterPageRows_ - 1) / layout.laterPageRows_;
    pages += later;
    left = laterSpace - (rest - (later - 1) * layout.laterPageRows_) * m.rowHeight;
  }
  // The footer strip goes after the last row, on a page of its own when the
  // last one is full.
  if (m.footerHeight > 0 && left + 1e-9 < m.footerHeight && n > 0) ++pages;
  layout.rowPageCount_ = pages;
  return layout;
}

ReportLayout::Range ReportLayout::rowPage(int k) const {
  if (k <= 0) return {0, std::min(rowCount_, firstPageRows_)};
  const long long first = firstPageRows_ + static_cast<long long>(k - 1) * laterPageRows_;
  const int begin = static_cast<int>(std::min<long long>(rowCount_, first));
  return {begin, static_cast<int>(std::min<long long>(rowCount_, first + laterPageRows_))};
}

std::vector<ReportLayout::Range> ReportLayout::rowPages() const {
  std::vector<Range> ranges;
  for (int k = 0; k < rowPageCount_; ++k) ranges.push_back(rowPage(k));
  return ranges;
}

}  // namespace tabulex
