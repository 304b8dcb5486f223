#include "PrinterPage.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "FormatSettings.h"
#include "PageGeometry.h"
#include "PageTitles.h"
#include "PrintingError.h"

namespace tabulex {
namespace {

TEST(PrinterPageTest, ThePageSizeFollowsThePaperCode) {
  struct Case {
    int code;
    QSize size;
  } cases[] = {{1, {215900, 279400}}, {5, {215900, 355600}}, {9, {210000, 297000}}};
  for (const Case& c : cases) {
    PrinterPage page;
    page.DMPaper = c.code;
    EXPECT_EQ(page.PageSize(), c.size) << "paper " << c.code;
  }
  PrinterPage unknown;
  unknown.DMPaper = 9999;
  EXPECT_THROW(unknown.PageSize(), PrintingError);
}

TEST(PageGeometryTest, PlacesTheContentInsideTheMarginsOfTheOrientedSheet) {
  PrinterPage page;
  page.DMPaper = PrinterPage::kLegal;
  page.Orientation = poLandscape;
  page.Margins = {12700, 30000, 12700, 12700};
  page.Header = 6350;
  page.Footer = 10000;
  const PageGeometry g = PageGeometry::of(page);
  const double inch = PageGeometry::kDotsPerInch;
  EXPECT_NEAR(g.paper.width(), 14 * inch, 1e-6);
  EXPECT_NEAR(g.paper.height(), 8.5 * inch, 1e-6);
  EXPECT_NEAR(g.content.left(), 0.5 * inch, 1e-6);
  EXPECT_NEAR(g.content.top(), 30 / 25.4 * inch, 1e-6);
  EXPECT_NEAR(g.content.right(), 13.5 * inch, 1e-6);
  EXPECT_NEAR(g.content.bottom(), 8 * inch, 1e-6);
  EXPECT_NEAR(g.headerTop, 0.25 * inch, 1e-6);
  EXPECT_NEAR(g.footerBottom, 8.5 * inch - 10 / 25.4 * inch, 1e-6);
}

TEST(PageGeometryTest, MarginsTheSheetCannotHoldAreRefusedWithAnError) {
  PrinterPage page;
  page.DMPaper = PrinterPage::kLetter;
  page.Margins = {150000, 12700, 150000, 12700};  // 300 mm across a 216 mm sheet
  EXPECT_THROW(PageGeometry::of(page), PrintingError);
  page.Margins = {12700, 200000, 12700, 100000};  // 300 mm down a 279 mm sheet
  EXPECT_THROW(PageGeometry::of(page), PrintingError);
}

TEST(PageTitlesTest, FillsInDateTimeAndPageNumbers) {
  FormatSettings::setDateSeparator(QLatin1Char('-'));
  const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 59));
  EXPECT_EQ(PageTitles::expand("[Date & Time Printed]", at, 2, 5), "13-12-2026 14:05");
  EXPECT_EQ(PageTitles::expand("[Page #]/[Total Pages]", at, 2, 5), "2/5");
  EXPECT_EQ(PageTitles::expand("Página [Page #] de [Total Pages]", at, 12, 107), "Página 12 de 107");
  EXPECT_EQ(PageTitles::expand("Orvane-Tabulex 1.01", at, 1, 1), "Orvane-Tabulex 1.01");
  FormatSettings::setDateSeparator(QLatin1Char('/'));
}

}  // namespace
}  // namespace tabulex
