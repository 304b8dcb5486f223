#pragma once
#include <vector>

namespace tabulex {

// How a grid breaks into pages, by rows and, when it is wider than the page,
// by columns. Pure arithmetic over fixed row heights: nothing is kept per row
// or per page, so a million rows lay out as fast as a hundred. Every page of
// one row of pages holds the same grid rows. Pages run down first, then
// across: all pages of the first column band, then the next band.
class ReportLayout {
 public:
  struct Metrics {
    double pageWidth = 0;   // printable width inside the margins
    double pageHeight = 0;  // printable height inside the margins
    std::vector<double> columnWidths;
    int rowCount = 0;
    double rowHeight = 0;
    double headerHeight = 0;        // column headers; 0 for none
    bool headerOnEveryPage = true;  // otherwise on the first row of pages only
    double titleHeight = 0;         // report title, on the first row of pages; 0 for none
    double footerHeight = 0;        // the view's footer strip, once after the last row; 0 for none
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
  int rowPageCount() const { return rowPageCount_; }
  // Rows of the row of pages `rowPage`; a last row of pages may hold no rows,
  // only the footer strip.
  Range rowPage(int rowPage) const;
  // Every row of pages (for small reports and tests).
  std::vector<Range> rowPages() const;
  int pageCount() const { return static_cast<int>(bands_.size()) * rowPageCount_; }
  // Page index (0-based, in printing order) of a band and a row of pages.
  int pageIndex(int band, int rowPage) const { return band * rowPageCount_ + rowPage; }
  int bandOf(int page) const { return page / rowPageCount_; }
  int rowPageOf(int page) const { return page % rowPageCount_; }

 private:
  std::vector<Range> bands_;
  int rowCount_ = 0;
  int firstPageRows_ = 1;
  int laterPageRows_ = 1;
  int rowPageCount_ = 1;
};

}  // namespace tabulex
