#include "ComponentPrinter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileCreationError.h"
#include "PdfReader.h"
#include "PrintingError.h"
#include "SampleGrid.h"
#include "ScriptedDialogs.h"

namespace tabulex {
namespace {

TEST(ComponentPrinterTest, SavesTheCurrentLinksReportAsPdfWithItsPageSetUp) {
  ComponentPrinter printer;
  GridReportLink& link = printer.addLink("link");
  const test::SampleTable table(4, 1);
  link.Component = [&table] { return test::wholeGrid(table); };
  link.PrinterPage.DMPaper = PrinterPage::kLegal;
  link.PrinterPage.Orientation = poLandscape;
  link.ReportTitle.Text = "Informe";
  QTemporaryDir dir;
  const QString file = dir.filePath("informe.pdf");
  printer.savePdf(file);
  EXPECT_EQ(test::pdfPageSizes(file), (std::vector<QSizeF>{{1008, 612}}));
  const QString text = test::pdfPageText(file, 1);
  EXPECT_TRUE(text.contains("Informe"));
  EXPECT_TRUE(text.contains("r04c01"));

  try {
    printer.savePdf(dir.filePath("no/such/folder/informe.pdf"));
    ADD_FAILURE() << "no error";
  } catch (const FileCreationError& e) {
    EXPECT_TRUE(QString(e.what()).contains("no/such/folder/informe.pdf")) << e.what();
    EXPECT_TRUE(QString(e.what()).contains("No existe el archivo o el directorio")) << e.what();
  }
}

TEST(ComponentPrinterTest, APrinterWithoutLinksRefusesToPreview) {
  ScriptedDialogs dialogs;
  dialogs.install();
  ComponentPrinter printer;
  EXPECT_THROW(printer.Preview(), PrintingError);
  EXPECT_THROW(printer.setCurrentLinkIndex(0), PrintingError);
  EXPECT_TRUE(dialogs.previews().isEmpty());
}

}  // namespace
}  // namespace tabulex
