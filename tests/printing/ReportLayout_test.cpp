#include "ReportLayout.h"

#include <gtest/gtest.h>

namespace tabulex {
namespace {

using Range = ReportLayout::Range;

ReportLayout::Metrics pageOf100(int rows, double title) {
  ReportLayout::Metrics m;
  m.pageWidth = 100;
  m.pageHeight = 100;
  m.columnWidths = {50};
  m.rowCount = rows;
  m.rowHeight = 10;
  m.headerHeight = 10;
  m.titleHeight = title;
  m.footerHeight = 10;
  return m;
}

struct RowCase {
  const char* name;
  int rows;
  double title;
  std::vector<Range> expected;
};

TEST(ReportLayoutTest, BreaksRowsIntoPagesAndPlacesTheFooterStripAfterTheLastRow) {
  const RowCase cases[] = {
      // First page: 100 - header 10 - title 20 = 7 rows; later pages 9 rows.
      {"fits with the footer", 6, 20, {{0, 6}}},
      {"last page full: footer strip on a page of its own", 7, 20, {{0, 7}, {7, 7}}},
      {"several pages", 20, 20, {{0, 7}, {7, 16}, {16, 20}}},
      {"no title: the first page holds as many as the others", 9, 0, {{0, 9}, {9, 9}}},
      {"no rows: one page with headers and footer", 0, 20, {{0, 0}}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportLayout layout = ReportLayout::paginate(pageOf100(c.rows, c.title));
    EXPECT_EQ(layout.rowPages(), c.expected);
    EXPECT_EQ(layout.pageCount(), static_cast<int>(c.expected.size()));
  }
}

TEST(ReportLayoutTest, RowHeightThatDoesNotDivideThePageLeavesTheRestEmpty) {
  ReportLayout::Metrics m = pageOf100(30, 0);
  m.pageHeight = 95;  // 95 - 10 = 85: 8 rows of 10
  const ReportLayout layout = ReportLayout::paginate(m);
  ASSERT_GE(layout.rowPages().size(), 2u);
  EXPECT_EQ(layout.rowPages()[0], (Range{0, 8}));
  EXPECT_EQ(layout.rowPages()[1], (Range{8, 16}));
}

TEST(ReportLayoutTest, WideGridsBreakIntoColumnBandsAndPagesRunDownThenAcross) {
  ReportLayout::Metrics m = pageOf100(20, 20);
  m.columnWidths = {40, 40, 40, 150, 30, 30};
  const ReportLayout layout = ReportLayout::paginate(m);
  const std::vector<Range> bands{{0, 2}, {2, 3}, {3, 4}, {4, 6}};
  EXPECT_EQ(layout.bands(), bands);
  ASSERT_EQ(layout.rowPages().size(), 3u);
  EXPECT_EQ(layout.pageCount(), 12);
  EXPECT_EQ(layout.pageIndex(0, 2), 2);  // the first band's pages come first
  EXPECT_EQ(layout.pageIndex(1, 0), 3);
  EXPECT_EQ(layout.pageIndex(3, 2), 11);
}

TEST(ReportLayoutTest, AGridWithoutColumnsStillHasOnePage) {
  ReportLayout::Metrics m = pageOf100(0, 0);
  m.columnWidths.clear();
  const ReportLayout layout = ReportLayout::paginate(m);
  EXPECT_EQ(layout.bands(), (std::vector<Range>{{0, 0}}));
  EXPECT_EQ(layout.pageCount(), 1);
}

}  // namespace
}  // namespace tabulex
