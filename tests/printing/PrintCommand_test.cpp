#include "PrintCommand.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWidget>

#include "FormatSettings.h"
#include "PdfReader.h"
#include "PreviewCapture.h"
#include "SampleGrid.h"
#include "ScriptedDialogs.h"
#include "TFPreImpresionVista.h"

namespace tabulex {
namespace {

using test::SampleTable;

const QString kCaption = QStringLiteral("Inscritos en 01/09/2015-31/12/2015");

void clickRadio(QDialog* dialog, const QString& text) {
  for (QRadioButton* item : dialog->findChildren<QRadioButton*>()) {
    if (item->text() == text) {
      item->click();
      return;
    }
  }
  ADD_FAILURE() << "no item " << text.toStdString();
}

// The user picks the items (none: leaves the dialog as it opened) and presses
// "Aceptar" or "Cancelar".
std::function<int(QDialog*)> answer(QStringList items, const char* button = "BitBtn2") {
  return [items, button](QDialog* dialog) {
    for (const QString& item : items) clickRadio(dialog, item);
    dialog->findChild<QPushButton*>(button)->click();
    return dialog->result();
  };
}

class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator(QLatin1Char('/'));
    dialogs.install();
  }
  PrintCommand::GridSource source(const SampleTable& table, int width = 80) {
    return [&table, width] { return test::wholeGrid(table, width); };
  }
  QString lastPdf() const { return capture.last(); }
  // The user confirms the options dialog as `items` say, then sees the preview.
  void printWith(const QStringList& items) {
    dialogs.queueExecModal(answer(items));
    dialogs.queuePreviewWindow(capture.answer());
  }
  void imprimirGrid(TOrientacion o, TTamHoja t, int position, const PrintCommand::GridSource& grid) {
    dialogs.queuePreviewWindow(capture.answer());
    command.imprimirGrid(o, t, position, grid, kCaption);
  }
  GridReportLink& link() { return command.dxPrinter1Link1(); }

  ScriptedDialogs dialogs;
  QWidget window;
  PrintCommand command{&window};
  SampleTable table{12, 3};
  test::PreviewCapture capture;
};

TEST_F(PrintCommandTest, ConfirmingTheDialogUnchangedPrintsLandscapeLetterWithTitleAndPageFooters) {
  printWith({});
  const QDateTime before = QDateTime::currentDateTime();
  command.Imprimir1Click(0, source(table), kCaption);

  EXPECT_EQ(dialogs.modalTitles(), QStringList{"Pre impresion Vista"});
  EXPECT_EQ(capture.titles, QStringList{"Vista preliminar"});
  ASSERT_EQ(capture.pdfs.size(), 1);
  const auto sizes = test::pdfPageSizes(lastPdf());
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], QSizeF(792, 612));

  const QStringList lines = test::nonEmptyLines(test::pdfPageText(lastPdf(), 1));
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].trimmed().startsWith("Alumnos " + kCaption)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QRegularExpression(R"(Col01\s+Col02\s+Col03\s+Total)"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains(QRegularExpression(R"(r01c01\s+r01c02\s+r01c03\s+10)"))) << lines[2].toStdString();
  const QString footer = lines.back();
  EXPECT_TRUE(footer.contains("Orvane-Tabulex 1.01")) << footer.toStdString();
  EXPECT_TRUE(footer.trimmed().endsWith("1/1")) << footer.toStdString();
  const auto stamp = QRegularExpression(R"(^\s*(\d\d/\d\d/\d{4} \d\d:\d\d))").match(footer);
  ASSERT_TRUE(stamp.hasMatch()) << footer.toStdString();
  const QDateTime printed = QDateTime::fromString(stamp.captured(1), "dd/MM/yyyy HH:mm");
  EXPECT_GE(printed.secsTo(before), -60);
  EXPECT_LE(printed.secsTo(before), 60);
  for (int row = 1; row <= 12; ++row)
    EXPECT_TRUE(test::pdfPageText(lastPdf(), 1).contains(SampleTable::cell(row - 1, 0)));

  // Gray shading: even the beige headers come out grey.
  EXPECT_TRUE(test::pdfPageIsGray(lastPdf(), 1));

  const PrinterPage& page = link().PrinterPage;
  EXPECT_EQ(page.Orientation, poLandscape);
  EXPECT_EQ(page.DMPaper, PrinterPage::kLetter);
  EXPECT_EQ(page.Margins, (PrinterPage::MarginSet{12700, 30000, 12700, 12700}));
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(PrintCommandTest, TheChoicesGiveOrientationAndPaper) {
  struct Case {
    QStringList items;
    QSizeF points;
  } cases[] = {
      {{"Vertical", "Oficio"}, {612, 1008}},
      {{"Oficio"}, {1008, 612}},
      {{"Vertical", "Carta"}, {612, 792}},
      {{}, {792, 612}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.join(' ').toStdString());
    printWith(c.items);
    command.Imprimir1Click(2, source(table), kCaption);
    const auto sizes = test::pdfPageSizes(lastPdf());
    ASSERT_FALSE(sizes.empty());
    for (const QSizeF& size : sizes) EXPECT_EQ(size, c.points);
  }
}

TEST_F(PrintCommandTest, EveryPrintStartsFromAFreshDialog) {
  printWith({"Vertical", "Oficio"});
  command.Imprimir1Click(0, source(table), kCaption);
  int ori = -1, tam = -1;
  dialogs.queueExecModal([&](QDialog* dialog) {
    auto* options = static_cast<TFPreImpresionVista*>(dialog);
    ori = options->oriItemIndex();
    tam = options->tamItemIndex();
    return int(QDialog::Rejected);
  });
  command.Imprimir1Click(0, source(table), kCaption);
  EXPECT_EQ(ori, 0);
  EXPECT_EQ(tam, 0);
}

TEST_F(PrintCommandTest, CancellingTheDialogPrintsNothingAndLeavesTheStoredSetUp) {
  const auto pressEsc = [](QDialog* dialog) {
    dialog->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &esc);
    return dialog->result();
  };
  const auto closeBox = [](QDialog* dialog) {
    dialog->show();
    dialog->close();
    return dialog->result();
  };
  dialogs.queueExecModal(answer({"Vertical", "Oficio"}, "BitBtn1"));
  dialogs.queueExecModal(pressEsc);
  dialogs.queueExecModal(closeBox);
  for (int i = 0; i < 3; ++i) command.Imprimir1Click(0, source(table), kCaption);

  EXPECT_TRUE(capture.pdfs.isEmpty());
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
  EXPECT_EQ(command.dxPrinter1().linkCount(), 1);
  EXPECT_EQ(command.dxPrinter1().CurrentLinkIndex(), 0);
  const GridReportLink& stored = link();
  EXPECT_FALSE(stored.Component);
  EXPECT_TRUE(stored.ReportTitle.Text.isEmpty());
  EXPECT_EQ(stored.PrinterPage.DMPaper, PrinterPage::kA4);
  EXPECT_EQ(stored.PrinterPage.PageSize(), QSize(210000, 297000));
  EXPECT_EQ(stored.PrinterPage.Orientation, poLandscape);
  EXPECT_EQ(stored.PrinterPage.Margins, (PrinterPage::MarginSet{12700, 12700, 12700, 12700}));
  EXPECT_EQ(stored.PrinterPage.Header, 6350);
  EXPECT_EQ(stored.PrinterPage.Footer, 6350);
  EXPECT_TRUE(stored.PrinterPage.GrayShading);
  EXPECT_TRUE(stored.PrinterPage.PageHeader.isEmpty());
  EXPECT_EQ(stored.PrinterPage.PageFooter.LeftTitle, "[Date & Time Printed]");
  EXPECT_EQ(stored.PrinterPage.PageFooter.CenterTitle, "Orvane-Tabulex 1.01");
  EXPECT_EQ(stored.PrinterPage.PageFooter.RightTitle, "[Page #]/[Total Pages]");
  EXPECT_EQ(stored.ReportTitle.Color, QColor(192, 192, 192));
  EXPECT_FALSE(stored.ReportTitle.Transparent);
  EXPECT_EQ(stored.ReportTitle.TextAlignX, taLeft);
  EXPECT_EQ(stored.ReportTitle.TextAlignY, taCenterY);
  EXPECT_EQ(stored.ReportTitle.Mode, tmOnEveryTopPage);
}

TEST_F(PrintCommandTest, TheTitleNamesTheTabAndCarriesTheCaption) {
  const std::pair<int, QString> cases[] = {
      {0, "Alumnos "}, {1, "Autorizaciones "}, {2, "Servicios "}, {4, "Edad y escolaridad "}};
  for (const auto& [position, word] : cases) {
    SCOPED_TRACE(position);
    imprimirGrid(OHHorizontal, THCarta, position, source(table));
    EXPECT_EQ(link().ReportTitle.Text, word + kCaption);
    const QStringList lines = test::nonEmptyLines(test::pdfPageText(lastPdf(), 1));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].trimmed().startsWith(word + kCaption)) << lines[0].toStdString();
  }
  EXPECT_FALSE(PrintCommand::titleWord(3));
  EXPECT_FALSE(PrintCommand::titleWord(5));
}

TEST_F(PrintCommandTest, OnTheCodigoPageTheTitleIsEmptyAndThePreviousGridPrintsAsItIsNow) {
  // Before any print there is no grid: a page with its footers only.
  imprimirGrid(OHHorizontal, THCarta, 5, source(table));
  QStringList lines = test::nonEmptyLines(test::pdfPageText(lastPdf(), 1));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("Orvane-Tabulex 1.01"));

  SampleTable first(3, 1);
  imprimirGrid(OHHorizontal, THCarta, 1, source(first));
  SampleTable grown(5, 1);
  const SampleTable other(2, 1);
  // The window's grid now shows more rows; the source of the link reads it again.
  link().Component = source(grown);
  imprimirGrid(OHVertical, THOficio, 5, source(other));
  EXPECT_TRUE(link().ReportTitle.Text.isEmpty());
  const QString text = test::pdfPageText(lastPdf(), 1);
  EXPECT_FALSE(text.contains("Autorizaciones"));
  EXPECT_TRUE(text.contains(SampleTable::cell(4, 0)));  // the fifth row
  EXPECT_EQ(test::pdfPageSizes(lastPdf()).at(0), QSizeF(612, 1008));
}

TEST_F(PrintCommandTest, MarginsAreSetAgainAfterAPreviewMovedThem) {
  // In the preview's page set-up the user sets every margin to 5 mm.
  dialogs.queuePreviewWindow(capture.answer([this](PreviewWindow& preview) {
    dialogs.queueExecModal([](QDialog* setup) {
      for (const char* name : {"marginLeft", "marginTop", "marginRight", "marginBottom"}) {
        setup->findChild<QDoubleSpinBox*>(name)->setValue(5);
      }
      setup->findChild<QPushButton*>("ok")->click();
      return setup->result();
    });
    preview.pageSetup();
  }));
  command.imprimirGrid(OHHorizontal, THCarta, 0, source(table), kCaption);
  const QString moved = lastPdf();
  EXPECT_EQ(link().PrinterPage.Margins, (PrinterPage::MarginSet{5000, 5000, 5000, 5000}));

  imprimirGrid(OHHorizontal, THCarta, 0, source(table));
  const QString reset = lastPdf();
  ASSERT_NE(moved, reset);

  const double mm = 72 / 25.4;
  const auto movedWords = test::pdfPageWords(moved, 1);
  const auto words = test::pdfPageWords(reset, 1);
  const test::PdfWord* header = test::findWord(words, "Col01");
  const test::PdfWord* title = test::findWord(words, "Alumnos");
  const test::PdfWord* centre = test::findWord(words, "Orvane-Tabulex");
  ASSERT_TRUE(header && title && centre && test::findWord(movedWords, "Col01"));
  // Text sits a few points inside its cell.
  EXPECT_NEAR(test::findWord(movedWords, "Col01")->box.left(), 5 * mm, 4);
  EXPECT_NEAR(header->box.left(), 12.7 * mm, 4);
  EXPECT_NEAR(title->box.left(), 12.7 * mm, 4);
  EXPECT_GT(title->box.top(), 30 * mm);
  EXPECT_LT(title->box.top(), 30 * mm + 20);
  // The footer ends 6.35 mm above the bottom edge, inside the 12.7 mm margin.
  EXPECT_LE(centre->box.bottom(), 612 - 6.35 * mm + 1);
  EXPECT_GT(centre->box.top(), 612 - 12.7 * mm - 6);
}

TEST_F(PrintCommandTest, WhatTheUserSetInOnePreviewCarriesOverToTheNextPrintOfTheWindowButPaperAndMarginsReset) {
  dialogs.queuePreviewWindow(capture.answer([this](PreviewWindow& preview) {
    dialogs.queueExecModal([](QDialog* setup) {
      setup->findChild<QLineEdit*>("footerCenter")->setText("Reservado");
      setup->findChild<QDoubleSpinBox*>("footerDistance")->setValue(3);
      setup->findChild<QDoubleSpinBox*>("marginLeft")->setValue(40);
      auto* paper = setup->findChild<QComboBox*>("paper");
      paper->setCurrentIndex(paper->findText("A4"));
      setup->findChild<QPushButton*>("ok")->click();
      return setup->result();
    });
    preview.pageSetup();
  }));
  command.imprimirGrid(OHHorizontal, THCarta, 0, source(table), kCaption);
  EXPECT_EQ(link().PrinterPage.DMPaper, PrinterPage::kA4);

  imprimirGrid(OHVertical, THOficio, 2, source(table));
  const PrinterPage& page = link().PrinterPage;
  EXPECT_EQ(page.PageFooter.CenterTitle, "Reservado");
  EXPECT_EQ(page.Footer, 3000);
  EXPECT_EQ(page.Margins, (PrinterPage::MarginSet{12700, 30000, 12700, 12700}));
  EXPECT_EQ(page.DMPaper, PrinterPage::kLegal);
  EXPECT_EQ(test::pdfPageSizes(lastPdf()).at(0), QSizeF(612, 1008));
  EXPECT_TRUE(test::pdfPageText(lastPdf(), 1).contains("Reservado")) << test::pdfPageText(lastPdf(), 1).toStdString();
}

TEST_F(PrintCommandTest, AWideGridBreaksIntoPagesAcrossWithTitleOnTheFirstRowAndHeadersEverywhere) {
  SampleTable wide(60, 19);  // 20 columns of 150 px: 6 fit across 10 inches
  imprimirGrid(OHHorizontal, THCarta, 0, source(wide, 150));
  const int pages = static_cast<int>(test::pdfPageSizes(lastPdf()).size());
  const int bands = 4;
  ASSERT_EQ(pages % bands, 0) << pages;
  const int rowPages = pages / bands;
  ASSERT_GE(rowPages, 2);

  QList<QStringList> rowsOnPage;  // the grid rows (by their first cell in the band)
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const int band = (page - 1) / rowPages;
    const int rowPage = (page - 1) % rowPages;
    const QString text = test::pdfPageText(lastPdf(), page);
    const QStringList lines = test::nonEmptyLines(text);
    EXPECT_EQ(lines[0].trimmed().startsWith("Alumnos " + kCaption), rowPage == 0) << lines[0].toStdString();
    for (int field = 0; field < 20; ++field) {
      const QString caption = wide.field(field).name;
      EXPECT_EQ(text.contains(caption), field / 6 == band) << caption.toStdString();
    }
    QStringList rows;
    auto it =
        QRegularExpression(QStringLiteral("r(\\d\\d)c%1").arg(band * 6 + 1, 2, 10, QLatin1Char('0'))).globalMatch(text);
    while (it.hasNext()) rows << it.next().captured(1);
    rowsOnPage << rows;
    if (band > 0) {
      EXPECT_EQ(rows, rowsOnPage[rowPage]);  // the same rows across a row of pages
    }
    EXPECT_TRUE(lines.back().trimmed().endsWith(QStringLiteral("%1/%2").arg(page).arg(pages)));
  }
  QStringList firstBand;
  for (int r = 0; r < rowPages; ++r) firstBand << rowsOnPage[r];
  QStringList all;
  for (int r = 1; r <= 60; ++r) all << QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(firstBand, all);
}

TEST_F(PrintCommandTest, PageTwoOfFiveReadsTwoOfFive) {
  SampleTable broad(3, 4);  // 5 columns of 700 px, one per page across
  imprimirGrid(OHHorizontal, THCarta, 2, source(broad, 700));
  ASSERT_EQ(test::pdfPageSizes(lastPdf()).size(), 5u);
  for (int page = 1; page <= 5; ++page) {
    const QString footer = test::nonEmptyLines(test::pdfPageText(lastPdf(), page)).back();
    EXPECT_TRUE(footer.contains("Orvane-Tabulex 1.01")) << footer.toStdString();
    EXPECT_TRUE(footer.trimmed().endsWith(QStringLiteral("%1/5").arg(page))) << footer.toStdString();
  }
  const QString second = test::pdfPageText(lastPdf(), 2);
  EXPECT_TRUE(second.contains("Servicios " + kCaption));
  EXPECT_TRUE(second.contains("Col02"));
  EXPECT_TRUE(second.contains("r03c02"));
}

TEST_F(PrintCommandTest, AFilteredViewPrintsOnlyItsRowsInItsOrder) {
  SampleTable ten(10, 2);
  const PrintCommand::GridSource filtered = [&ten] {
    GridContent grid = test::wholeGrid(ten);
    grid.rows = {7, 2, 5};
    return grid;
  };
  imprimirGrid(OHVertical, THCarta, 0, filtered);
  const QString text = test::pdfPageText(lastPdf(), 1);
  QStringList printed;
  auto it = QRegularExpression("r(\\d\\d)c01").globalMatch(text);
  while (it.hasNext()) printed << it.next().captured(1);
  EXPECT_EQ(printed, (QStringList{"08", "03", "06"}));
}

}  // namespace
}  // namespace tabulex
