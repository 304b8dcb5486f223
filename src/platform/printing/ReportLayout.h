#pragma once
#include <vector>

namespace tabulex {

// The first pass of printing: how a grid breaks into pages, by rows and, when
// it is wider than the page, by columns. Pure geometry in device units; every
// page of one row of pages holds the same grid rows. Pages run down first,
// then across: all pages of the first column band, then the next band.
class ReportLayout {
 public:
  struct Metrics {
    double pageWidth = 0;   // printable width inside the margins
    double pageHeight = 0;  // printable height inside the margins
    std::vector<double> columnWidths;
    int rowCount = 0;
    double rowHeight = 0;
    double headerHeight = 0;  // column headers, repeated on every page
    double titleHeight = 0;   // report title, on the first row of pages; 0 for none
    double footerHeight = 0;  // the view's footer strip, once after the last row; 0 for none
  };
  struct Range {
    int first = 0;
    int end = 0;  // one past the last
    int count() const { return end - first; }
    bool operator==(const Range&) const = default;
  };

  static ReportLayout paginate(const Metrics& metrics);

  // Column ranges of the column bands, left to right.
  const std::vector<Range>& bands() const { return bands_; }
  // Row ranges of the rows of pages, top to bottom; a last row of pages may
  // hold no rows, only the footer strip.
  const std::vector<Range>& rowPages() const { return rowPages_; }
  int pageCount() const { return static_cast<int>(bands_.size() * rowPages_.size()); }
  // Page index (0-based, in printing order) of a band and a row of pages.
  int pageIndex(int band, int rowPage) const { return band * static_cast<int>(rowPages_.size()) + rowPage; }

 private:
  std::vector<Range> bands_;
  std::vector<Range> rowPages_;
};

}  // namespace tabulex
