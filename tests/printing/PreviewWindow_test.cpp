#include "PreviewWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "FormatSettings.h"
#include "GridReportLink.h"
#include "PageCache.h"
#include "PageGeometry.h"
#include "PageView.h"
#include "PdfReader.h"
#include "ReportOutput.h"
#include "ReportPages.h"
#include "SampleGrid.h"
#include "ScriptedDialogs.h"

namespace tabulex {
namespace {

using test::SampleTable;

// A results window's link as the print command leaves it: landscape Letter,
// 30 mm at the top, the stored footers and a silver title.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator(QLatin1Char('/'));
    dialogs.install();
    link.PrinterPage.DMPaper = PrinterPage::kLetter;
    link.PrinterPage.Orientation = poLandscape;
    link.PrinterPage.Margins = {12700, 30000, 12700, 12700};
    link.PrinterPage.PageFooter = {"[Date & Time Printed]", "Orvane-Tabulex 1.01", "[Page #]/[Total Pages]"};
    link.ReportTitle.Text = "Alumnos Inscritos en 01/09/2015-31/12/2015";
    link.ReportTitle.Mode = tmOnEveryTopPage;
    link.ReportTitle.Transparent = false;
    link.ReportTitle.Color = QColor(192, 192, 192);
    show(table);
  }
  void show(const SampleTable& t, int width = 80) {
    link.Component = [&t, width] { return test::wholeGrid(t, width); };
  }
  std::unique_ptr<PreviewWindow> open() {
    auto window = std::make_unique<PreviewWindow>(link, printer);
    window->resize(900, 700);
    window->show();
    QTest::qWaitForWindowExposed(window.get());
    return window;
  }
  QString pdfOf(const ReportPages& pages, const QString& name = "pages.pdf") {
    const QString file = dir.filePath(name);
    ReportOutput::writePdf(pages, file, "prueba");
    return file;
  }

  ScriptedDialogs dialogs;
  QPrinter printer{QPrinter::HighResolution};
  GridReportLink link{"link"};
  SampleTable table{200, 3};
  QTemporaryDir dir;
};

TEST_F(PreviewTest, PagesFromTheKeysTheButtonsAndThePageBoxAndPaintsOnlyWhatItShows) {
  auto w = open();
  PageView* view = w->view();
  const int count = w->pages().pageCount();
  ASSERT_GE(count, 4);
  auto* box = w->findChild<QSpinBox*>("pageNumber");
  EXPECT_EQ(w->findChild<QLabel*>("pageTotal")->text().trimmed(), QStringLiteral("de %1").arg(count));

  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(view->currentPage(), 1);
  EXPECT_EQ(box->value(), 2);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(view->currentPage(), count - 1);
  QTest::keyClick(view, Qt::Key_PageUp);
  EXPECT_EQ(view->currentPage(), count - 2);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(view->currentPage(), 0);
  w->action("next")->trigger();
  w->action("next")->trigger();
  EXPECT_EQ(view->currentPage(), 2);
  w->action("previous")->trigger();
  EXPECT_EQ(view->currentPage(), 1);
  w->action("last")->trigger();
  EXPECT_EQ(box->value(), count);
  w->action("first")->trigger();
  box->setValue(3);
  EXPECT_EQ(view->currentPage(), 2);

  QCoreApplication::processEvents();
  view->viewport()->repaint();
  // Whole page at the start: only the pages seen were painted.
  EXPECT_LE(view->cache().paintedCount(), 6);
  EXPECT_LE(view->cache().size(), 12);

  w->action("twoPages")->trigger();
  EXPECT_EQ(view->columns(), 2);
  EXPECT_EQ(view->pageRect(1).top(), view->pageRect(0).top());
  EXPECT_GT(view->pageRect(1).left(), view->pageRect(0).right());
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(view->currentPage(), 4);  // a row of two further on
  w->action("onePage")->trigger();
  EXPECT_EQ(view->columns(), 1);
}

TEST_F(PreviewTest, ZoomsFromTheListAndWithCtrlWheel) {
  auto w = open();
  PageView* view = w->view();
  auto* zoom = w->findChild<QComboBox*>("zoom");
  const int whole = view->zoomPercent();
  zoom->setCurrentIndex(zoom->findText("Ancho de página"));
  emit zoom->activated(zoom->currentIndex());
  EXPECT_EQ(view->zoomMode(), PageView::PageWidth);
  EXPECT_GT(view->zoomPercent(), whole);
  EXPECT_NEAR(view->pageRect(0).width(), view->viewport()->width() - 26, 3);
  zoom->setCurrentIndex(zoom->findText("100%"));
  emit zoom->activated(zoom->currentIndex());
  EXPECT_EQ(view->zoomPercent(), 100);
  // At 100 % a Letter sheet is 11 inches wide on a screen of the view's dpi.
  EXPECT_NEAR(view->pageRect(0).width(), 11 * view->logicalDpiX(), 2);

  QWheelEvent up(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &up);
  EXPECT_EQ(view->zoomPercent(), 125);
  EXPECT_EQ(zoom->currentText(), "125%");
}

// Share of the ink (dark pixels) of either image that has no ink within one
// pixel in the other: 0 for the same page drawn by two rasterizers, whose
// anti-aliasing differs only at the edges.
double inkMismatch(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  const auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
  const auto near = [](const QImage& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int xx = x + dx, yy = y + dy;
        if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height() && qGray(img.pixel(xx, yy)) < 200) return true;
      }
    }
    return false;
  };
  qint64 ink = 0, lonely = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (dark(a, x, y)) {
        ++ink;
        lonely += !near(b, x, y);
      }
      if (dark(b, x, y)) {
        ++ink;
        lonely += !near(a, x, y);
      }
    }
  }
  return ink ? double(lonely) / ink : 0;
}

QImage pdfPage(const QString& file, int page, int dpi) {
  const QByteArray png = test::runTool(
      "pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), file});
  return QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
}

TEST_F(PreviewTest, ThePreviewIsThePrintoutPageForPageWithHeadersAndBordersOnEveryPage) {
  const auto pages = link.prepare();
  ASSERT_GE(pages->pageCount(), 3);
  const QString pdf = pdfOf(*pages);
  ASSERT_EQ(test::pdfPageSizes(pdf).size(), size_t(pages->pageCount()));
  const int dpi = 60;
  for (int page = 1; page <= pages->pageCount(); ++page) {
    SCOPED_TRACE(page);
    const QString text = test::pdfPageText(pdf, page);
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Col01\s+Col02\s+Col03\s+Total)"))) << text.toStdString();
    EXPECT_EQ(text.contains("Alumnos Inscritos"), page == 1);
    const QImage printed = pdfPage(pdf, page, dpi);
    const QImage shown = PageCache::render(*pages, page - 1, dpi / PageGeometry::kDotsPerInch);
    ASSERT_EQ(shown.size(), printed.size());
    EXPECT_LT(inkMismatch(shown, printed), 0.01);
    // Cell borders: grid lines run across the rows under the headers.
    const double px = dpi / PageGeometry::kDotsPerInch;
    const int top = static_cast<int>(pages->geometry().content.top() * px) + (page == 1 ? 40 : 20);
    const int left = static_cast<int>(pages->geometry().content.left() * px);
    int lines = 0;
    for (int y = top; y < top + 60; ++y) {
      int grey = 0;
      for (int x = left + 2; x < left + 150; ++x) grey += qGray(printed.pixel(x, y)) < 235;
      lines += grey > 120;
    }
    EXPECT_GE(lines, 3);
  }
  // The comparison tells pages apart.
  const QImage second = PageCache::render(*pages, 1, dpi / PageGeometry::kDotsPerInch);
  EXPECT_GT(inkMismatch(second, pdfPage(pdf, 3, dpi)), 0.02);
}

TEST_F(PreviewTest, PageSetUpChangesPaperOrientationTextsAndScalingAndRefusesMarginsWithoutRoomForARow) {
  SampleTable wide(30, 19);  // 20 columns of 150 px: 4 pages across on landscape Letter
  show(wide, 150);
  auto w = open();
  EXPECT_EQ(w->pages().pagesWide(), 4);

  // Margins that leave no room for one row are refused; the dialog stays open.
  bool stayedOpen = false;
  dialogs.queueExecModal([&](QDialog* setup) {
    setup->findChild<QDoubleSpinBox*>("marginTop")->setValue(100);
    setup->findChild<QDoubleSpinBox*>("marginBottom")->setValue(100);
    setup->findChild<QPushButton*>("ok")->click();
    stayedOpen = setup->result() != QDialog::Accepted;
    EXPECT_EQ(dialogs.messages().size(), 1);
    if (!dialogs.messages().isEmpty()) {
      EXPECT_EQ(dialogs.messages().back().kind, ScriptedDialogs::Kind::Warning);
      EXPECT_TRUE(dialogs.messages().back().text.contains("espacio")) << dialogs.messages().back().text.toStdString();
    }
    setup->findChild<QPushButton*>("cancel")->click();
    return setup->result();
  });
  w->action("pageSetup")->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(link.PrinterPage.Margins.Top, 30000);

  dialogs.queueExecModal([](QDialog* setup) {
    auto* paper = setup->findChild<QComboBox*>("paper");
    paper->setCurrentIndex(paper->findText("Oficio"));
    setup->findChild<QRadioButton*>("portrait")->setChecked(true);
    setup->findChild<QRadioButton*>("fit")->setChecked(true);
    setup->findChild<QSpinBox*>("pagesWide")->setValue(1);
    setup->findChild<QLineEdit*>("headerCenter")->setText("Página [Page #] de [Total Pages]");
    setup->findChild<QDoubleSpinBox*>("footerDistance")->setValue(3);
    setup->findChild<QCheckBox*>("grayShading")->setChecked(false);
    setup->findChild<QPushButton*>("ok")->click();
    return setup->result();
  });
  w->action("pageSetup")->trigger();
  EXPECT_EQ(link.PrinterPage.DMPaper, PrinterPage::kLegal);
  EXPECT_EQ(link.PrinterPage.Orientation, poPortrait);
  EXPECT_EQ(link.PrinterPage.Footer, 3000);
  EXPECT_EQ(link.PrinterPage.ScaleMode, smFitToPagesWide);
  EXPECT_EQ(w->pages().pagesWide(), 1);

  const QString pdf = pdfOf(w->pages());
  const auto sizes = test::pdfPageSizes(pdf);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes[0], QSizeF(612, 1008));
  const QString first = test::pdfPageText(pdf, 1);
  EXPECT_TRUE(first.contains("Col01") && first.contains("Total")) << first.toStdString();  // one page across
  EXPECT_TRUE(first.contains(QStringLiteral("Página 1 de %1").arg(sizes.size()))) << first.toStdString();
}

TEST_F(PreviewTest, PdfProposesTheReportsNameInTheLastFolderAndNamesPathAndReasonOnFailure) {
  auto w = open();
  PreviewWindow::lastPdfFolder() = dir.path();
  dialogs.queueSave(ScriptedDialogs::SaveScript{true, dir.path(), "informe", {}});
  w->action("pdf")->trigger();
  ASSERT_EQ(dialogs.saveRequests().size(), 1);
  EXPECT_EQ(dialogs.saveRequests()[0].fileName, dir.filePath("Alumnos Inscritos en 01-09-2015-31-12-2015.pdf"));
  EXPECT_EQ(test::pdfPageSizes(dir.filePath("informe.pdf")).size(), size_t(w->pages().pageCount()));

  const QString missing = dir.filePath("no/hay/carpeta/informe.pdf");
  dialogs.queueSave([missing](const Dialogs::SaveRequest&) { return Dialogs::SaveAnswer{true, missing, 1}; });
  w->action("pdf")->trigger();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
  EXPECT_EQ(dialogs.messages()[0].text,
            "No se puede crear el archivo " + missing + ": No existe el archivo o el directorio.");
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(PreviewTest, MoreThanFiveHundredPagesAsksFirstAndNoLeavesNothing) {
  SampleTable many(30000, 1);
  show(many);
  auto w = open();
  const int count = w->pages().pageCount();
  ASSERT_GT(count, PreviewWindow::kAskAbovePages);
  dialogs.queueSave(ScriptedDialogs::SaveScript{true, dir.path(), "muchas.pdf", {}});
  dialogs.queueQuestion(false);
  w->action("pdf")->trigger();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Question);
  EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Se imprimirán %1 páginas. ¿Continuar?").arg(count));
  EXPECT_FALSE(QFile::exists(dir.filePath("muchas.pdf")));
}

TEST(ReportOutputTest, ACancelledPdfLeavesTheExistingFileUntouchedAndNoTemporaryBehind) {
  const SampleTable table(300, 2);
  GridReportLink link("link");
  link.Component = [&table] { return test::wholeGrid(table); };
  const auto pages = link.prepare();
  ASSERT_GE(pages->pageCount(), 3);
  QTemporaryDir dir;
  const QString file = dir.filePath("informe.pdf");
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("anterior");
  }
  int seen = 0;
  EXPECT_FALSE(ReportOutput::writePdf(*pages, file, "t", [&](int done, int total) {
    EXPECT_EQ(total, pages->pageCount());
    seen = done;
    return done < 2;
  }));
  EXPECT_EQ(seen, 2);
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "anterior");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"informe.pdf"});
}

TEST_F(PreviewTest, PrintsThroughThePrintDialogTheChosenPages) {
  auto w = open();
  const QString out = dir.filePath("impreso.pdf");
  dialogs.queueExecModal([&](QDialog* dialog) {
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    EXPECT_TRUE(print);
    EXPECT_EQ(dialog->windowTitle(), "Imprimir");
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(out);
    print->printer()->setPrintRange(QPrinter::PageRange);
    print->printer()->setFromTo(2, 3);
    return int(QDialog::Accepted);
  });
  w->action("print")->trigger();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  const auto sizes = test::pdfPageSizes(out);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0], QSizeF(792, 612));
  EXPECT_TRUE(test::pdfPageText(out, 1).contains(QStringLiteral("2/%1").arg(w->pages().pageCount())));
}

TEST_F(PreviewTest, AMarginDraggedOnThePageShowsItsValueAndReflowsOnRelease) {
  auto w = open();
  PageView* view = w->view();
  QWidget* port = view->viewport();
  const QRect page = view->pageRect(0);
  const int x = view->marginLine(0, PageView::Left);
  const QPoint grip(x, page.center().y());
  QTest::mouseMove(port, grip);
  EXPECT_EQ(port->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(port, Qt::LeftButton, {}, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 0)), port->mapToGlobal(QPointF(grip + QPoint(40, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(port, &move);
  const QString status = w->findChild<QStatusBar*>("status")->currentMessage();
  EXPECT_TRUE(status.startsWith("Margen izquierdo: ")) << status.toStdString();
  EXPECT_TRUE(status.endsWith(" mm")) << status.toStdString();
  QTest::mouseRelease(port, Qt::LeftButton, {}, grip + QPoint(40, 0));
  const double mm = 12.7 + 40 / view->pixelsPerDot() / PageGeometry::kDotsPerInch * 25.4;
  EXPECT_NEAR(link.PrinterPage.Margins.Left / 1000.0, mm, 0.5);
  EXPECT_TRUE(status.contains(QLocale(QLocale::Spanish, QLocale::Mexico).toString(mm, 'f', 1)) ||
              std::abs(mm - 12.7) > 0)
      << status.toStdString();
  EXPECT_NEAR(w->pages().geometry().content.left(), PageGeometry::fromMillimetres(mm), 0.5 * 1200 / 25.4);
}

TEST_F(PreviewTest, ThumbnailsGoToThePageAndHelpListsTheKeys) {
  auto w = open();
  w->action("thumbnails")->trigger();
  auto* list = w->findChild<QListView*>("thumbnailList");
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->model()->rowCount(), w->pages().pageCount());
  const QModelIndex third = list->model()->index(2, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
  EXPECT_EQ(w->view()->currentPage(), 2);

  QString help;
  dialogs.queueExecModal([&](QDialog* dialog) {
    help = dialog->findChild<QTextBrowser*>("helpText")->toPlainText();
    return int(QDialog::Rejected);
  });
  QTest::keyClick(w->view(), Qt::Key_F1);
  EXPECT_EQ(dialogs.modalTitles().value(0), "Ayuda de la vista preliminar");
  EXPECT_TRUE(help.contains("Av Pág")) << help.toStdString();
  EXPECT_TRUE(help.contains("Configurar página"));
}

}  // namespace
}  // namespace tabulex
