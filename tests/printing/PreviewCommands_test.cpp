// The preview's remaining commands: preferences, report designer, print
// styles and report files, worked through the Dialogs seam.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "DesignDialog.h"
#include "FormatSettings.h"
#include "GridReportLink.h"
#include "PageGeometry.h"
#include "PageView.h"
#include "PdfReader.h"
#include "PreviewPreferences.h"
#include "PreviewWindow.h"
#include "PrintStyles.h"
#include "ReportFile.h"
#include "ReportOutput.h"
#include "SampleGrid.h"
#include "ScriptedDialogs.h"

namespace tabulex {
namespace {

using test::SampleTable;

class PreviewCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator(QLatin1Char('/'));
    dialogs.install();
    link.PrinterPage.DMPaper = PrinterPage::kLetter;
    link.PrinterPage.Orientation = poLandscape;
    link.PrinterPage.PageFooter = {"", "Orvane-Tabulex 1.01", "[Page #]/[Total Pages]"};
    link.ReportTitle.Text = "Servicios Inscritos";
    link.Component = [this] { return test::wholeGrid(table, 150); };
    window = std::make_unique<PreviewWindow>(link, printer);
    window->resize(900, 700);
  }
  void TearDown() override { PreviewPreferences::current() = {}; }
  QString pdfText(int page) {
    const QString file = dir.filePath("p.pdf");
    ReportOutput::writePdf(window->pages(), file, "t");
    return test::pdfPageText(file, page);
  }
  // The user types `text` (or picks it) in the style name dialog and accepts.
  void answerInput(const QString& text) {
    dialogs.queueExecModal([text](QDialog* d) {
      auto* input = qobject_cast<QInputDialog*>(d);
      EXPECT_TRUE(input);
      input->setTextValue(text);
      return int(QDialog::Accepted);
    });
  }

  ScriptedDialogs dialogs;
  QPrinter printer{QPrinter::HighResolution};
  GridReportLink link{"link"};
  SampleTable table{80, 7};
  QTemporaryDir dir;
  std::unique_ptr<PreviewWindow> window;
};

TEST_F(PreviewCommandsTest, PreferencesSetTheMarginLinesTheUnitsAndTheOpeningZoomForTheRun) {
  EXPECT_TRUE(window->view()->marginLinesShown());
  dialogs.queueExecModal([](QDialog* d) {
    d->findChild<QComboBox*>("units")->setCurrentIndex(1);
    d->findChild<QCheckBox*>("showMargins")->setChecked(false);
    auto* zoom = d->findChild<QComboBox*>("openZoom");
    zoom->setCurrentIndex(zoom->findText("Ancho de página"));
    static_cast<PreferencesDialog*>(d)->chooseColor(Qt::red);
    d->findChild<QPushButton*>("ok")->click();
    return d->result();
  });
  window->action("preferences")->trigger();
  EXPECT_FALSE(window->view()->marginLinesShown());
  EXPECT_FALSE(window->action("margins")->isChecked());
  EXPECT_TRUE(PreviewPreferences::current().Inches);
  EXPECT_EQ(PreviewPreferences::current().MarginColor, QColor(Qt::red));

  // The next preview of the run opens with them.
  PreviewWindow next(link, printer);
  EXPECT_EQ(next.view()->zoomMode(), PageView::PageWidth);
  EXPECT_FALSE(next.view()->marginLinesShown());
}

TEST_F(PreviewCommandsTest, TheDesignerChangesPartsWidthsAndHeadersAndTheReportReflowsAtOnce) {
  ASSERT_GT(window->pages().pagesWide(), 1);
  const int before = window->pages().pageCount();
  EXPECT_TRUE(pdfText(2).contains("Col01"));
  dialogs.queueExecModal([](QDialog* d) {
    auto* design = static_cast<DesignDialog*>(d);
    d->findChild<QRadioButton*>("fitWidths")->setChecked(true);
    d->findChild<QCheckBox*>("headersOnEveryPage")->setChecked(false);
    d->findChild<QCheckBox*>("printTitle")->setChecked(false);
    QFont big;
    big.setPointSize(12);
    big.setBold(true);
    design->setFont(DesignDialog::Cells, big);
    design->setFill(DesignDialog::Headers, QColor(200, 230, 255));
    d->findChild<QPushButton*>("ok")->click();
    return d->result();
  });
  window->action("design")->trigger();
  EXPECT_TRUE(link.Design.FitColumnsToWidth);
  EXPECT_FALSE(link.Design.HeadersOnEveryPage);
  EXPECT_DOUBLE_EQ(link.Design.Cells.PointSize, 12);
  EXPECT_EQ(link.Design.Headers.Fill, QColor(200, 230, 255));
  EXPECT_EQ(window->pages().pagesWide(), 1);
  EXPECT_NE(window->pages().pageCount(), before);
  const QString first = pdfText(1);
  EXPECT_TRUE(first.contains("Col01") && first.contains("Total")) << first.toStdString();
  EXPECT_FALSE(first.contains("Servicios Inscritos"));
  EXPECT_FALSE(pdfText(2).contains("Col01"));  // headers on the first page only
}

TEST_F(PreviewCommandsTest, StylesAreSavedAppliedRenamedAndDeletedAndEstandarStays) {
  link.PrinterPage.Margins.Left = 40000;
  link.PrinterPage.GrayShading = false;
  answerInput("Ancho");
  window->saveStyle();
  ASSERT_TRUE(PrintStyles::instance().find("Ancho"));
  EXPECT_EQ(PrintStyles::instance().find("Ancho")->Page.Margins.Left, 40000);

  PrinterPage standard;
  standard.DMPaper = PrinterPage::kLegal;
  PrintStyles::instance().setStandard(standard);
  window->applyStyle(PrintStyles::kStandard);
  EXPECT_EQ(link.PrinterPage.DMPaper, PrinterPage::kLegal);
  EXPECT_EQ(link.PrinterPage.Margins.Left, 12700);
  window->applyStyle("Ancho");
  EXPECT_EQ(link.PrinterPage.Margins.Left, 40000);
  EXPECT_NEAR(window->pages().geometry().content.left(), PageGeometry::fromMillimetres(40), 1);

  answerInput("Ancho");  // which style
  answerInput("Márgenes anchos");
  window->renameStyle();
  EXPECT_FALSE(PrintStyles::instance().find("Ancho"));
  EXPECT_TRUE(PrintStyles::instance().find("Márgenes anchos"));

  answerInput(PrintStyles::kStandard);  // saving over Estándar is refused
  window->saveStyle();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].text, "El estilo Estándar no se puede cambiar");
  EXPECT_EQ(PrintStyles::instance().remove(PrintStyles::kStandard), "El estilo Estándar no se puede eliminar");

  answerInput("Márgenes anchos");
  window->deleteStyle();
  EXPECT_EQ(PrintStyles::instance().names(), QStringList{PrintStyles::kStandard});

  // The menu lists the styles and the three commands.
  auto* menu = window->findChild<QMenu*>("stylesMenu");
  emit menu->aboutToShow();
  QStringList items;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) items << a->text();
  }
  EXPECT_EQ(items, (QStringList{"Estándar", "Guardar estilo actual...", "Renombrar estilo...", "Eliminar estilo..."}));
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(PreviewCommandsTest, AReportFileOpensIntoAPreviewWithoutTheDataAndADamagedOneIsRefused) {
  link.PrinterPage.Background.Kind = bkWatermark;
  link.PrinterPage.Background.WatermarkText = "COPIA";
  link.Design.Cells.Bold = true;
  dialogs.queueSave(ScriptedDialogs::SaveScript{true, dir.path(), "informe", {}});
  window->action("saveReport")->trigger();
  const QString file = dir.filePath("informe.tbxi");
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_TRUE(dialogs.saveRequests()[0].fileName.endsWith("/Servicios Inscritos.tbxi"));
  const QString printed = dir.filePath("original.pdf");
  ReportOutput::writePdf(*link.prepare(), printed, "t");
  const QString original = test::pdfPageText(printed, 1);
  EXPECT_TRUE(original.contains("CO"));  // the watermark, slanted

  {
    ReportFile::Loaded loaded = ReportFile::load(file);
    EXPECT_EQ(loaded.link->PrinterPage, link.PrinterPage);
    EXPECT_EQ(loaded.link->Design, link.Design);
    EXPECT_EQ(loaded.link->ReportTitle.Text, "Servicios Inscritos");
  }
  // The grid's data goes away; the file still opens, from the preview.
  link.Component = {};
  QString reopened;
  dialogs.queueOpenFileName(file);
  dialogs.queuePreviewWindow([&](QDialog* d) {
    auto* preview = qobject_cast<PreviewWindow*>(d);
    EXPECT_EQ(d->windowTitle(), "Vista preliminar - informe.tbxi");
    const QString out = dir.filePath("reabierto.pdf");
    ReportOutput::writePdf(preview->pages(), out, "t");
    reopened = test::pdfPageText(out, 1);
    return int(QDialog::Rejected);
  });
  window->action("openReport")->trigger();
  EXPECT_EQ(reopened.toStdString(), original.toStdString());

  // Damaged (cut short) and foreign files: a message naming the file, nothing opens.
  QFile whole(file);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString cut = dir.filePath("cortado.tbxi"), foreign = dir.filePath("ajeno.tbxi");
  QFile c(cut), f(foreign);
  ASSERT_TRUE(c.open(QIODevice::WriteOnly) && f.open(QIODevice::WriteOnly));
  c.write(bytes.left(bytes.size() - 7));
  f.write("PK\x03\x04 otra cosa");
  c.close();
  f.close();
  dialogs.queueOpenFileName(cut);
  dialogs.queueOpenFileName(foreign);
  window->action("openReport")->trigger();
  window->action("openReport")->trigger();
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[0].text, "El archivo " + cut + " está dañado: no se puede leer el informe.");
  EXPECT_EQ(dialogs.messages()[1].text, "El archivo " + foreign + " no es un informe de Tabulex.");
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

}  // namespace
}  // namespace tabulex
