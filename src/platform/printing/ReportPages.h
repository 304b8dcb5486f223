#pragma once

class QPainter;

namespace tabulex {

struct PageGeometry;

// A report prepared for one page set-up: how many pages it has and how to
// paint any one of them. Preparing is cheap (layout by arithmetic); pages are
// painted only when asked for, in any order, as often as needed. Painting is
// in report units (PageGeometry) with the origin at the paper's corner; the
// caller scales the painter to its device.
class ReportPages {
 public:
  virtual ~ReportPages() = default;

  virtual const PageGeometry& geometry() const = 0;
  virtual int pageCount() const = 0;
  // Pages across (column bands) of one row of pages; 1 for a report that is
  // never wider than a page.
  virtual int pagesWide() const { return 1; }
  virtual void paintPage(QPainter& painter, int index) const = 0;
};

}  // namespace tabulex
