#include "PrinterPage.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPrinter>

#include "FormatSettings.h"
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


TEST(PrinterPageTest, PutsItsSetUpOnThePrinterAndTakesBackWhatChangedThere) {
  PrinterPage page;
  page.DMPaper = PrinterPage::kLegal;
  page.Orientation = poLandscape;
  page.Margins = {12700, 30000, 12700, 12700};
  page.GrayShading = true;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  page.applyTo(printer);

  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  EXPECT_EQ(layout.pageSize().id(), QPageSize::Legal);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_NEAR(layout.margins().left(), 12.7, 1e-6);
  EXPECT_NEAR(layout.margins().top(), 30.0, 1e-6);
  EXPECT_NEAR(layout.margins().bottom(), 12.7, 1e-6);
  EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);

  // What a page set-up dialog would change.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
  printer.setColorMode(QPrinter::Color);
  page.readFrom(printer);
  EXPECT_EQ(page.DMPaper, PrinterPage::kA4);
  EXPECT_EQ(page.Orientation, poPortrait);
  EXPECT_EQ(page.Margins, (PrinterPage::MarginSet{5000, 6000, 7000, 8000}));
  EXPECT_FALSE(page.GrayShading);
}

TEST(PrinterPageTest, MarginsThePagesCannotHoldAreRefusedWithAnError) {
  PrinterPage page;
  page.DMPaper = PrinterPage::kLetter;
  page.Margins = {150000, 12700, 150000, 12700};  // 300 mm across a 216 mm sheet
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_THROW(page.applyTo(printer), PrintingError);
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
