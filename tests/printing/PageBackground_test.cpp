#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include "BackgroundDialog.h"
#include "GridReportLink.h"
#include "PageCache.h"
#include "PageGeometry.h"
#include "PdfReader.h"
#include "PreviewWindow.h"
#include "ReportOutput.h"
#include "SampleGrid.h"
#include "ScriptedDialogs.h"

namespace tabulex {
namespace {

QImage pdfPage(const QString& file, int page, int dpi) {
  const QByteArray png = test::runTool(
      "pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), file});
  return QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
}

class PageBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs.install();
    link.PrinterPage.DMPaper = PrinterPage::kLetter;
    link.PrinterPage.Orientation = poPortrait;
    link.Component = [this] { return test::wholeGrid(table); };
  }
  // The user opens "Fondo..." in the preview and works the dialog.
  void chooseInPreview(const std::function<void(QDialog*)>& work) {
    PreviewWindow preview(link, printer);
    dialogs.queueExecModal([work](QDialog* dialog) {
      work(dialog);
      dialog->findChild<QPushButton*>("ok")->click();
      return dialog->result();
    });
    preview.action("background")->trigger();
    pdf = dir.filePath(QStringLiteral("fondo%1.pdf").arg(++count));
    ReportOutput::writePdf(preview.pages(), pdf, "t");
    shown = PageCache::render(preview.pages(), 0, 40 / PageGeometry::kDotsPerInch);
  }

  ScriptedDialogs dialogs;
  QPrinter printer{QPrinter::HighResolution};
  GridReportLink link{"link"};
  test::SampleTable table{60, 1};
  QTemporaryDir dir;
  QString pdf;
  QImage shown;
  int count = 0;
};

TEST_F(PageBackgroundTest, AWatermarkPrintsOnEveryPageAtItsAngle) {
  chooseInPreview([](QDialog* d) {
    d->findChild<QRadioButton*>("watermark")->setChecked(true);
    d->findChild<QLineEdit*>("watermarkText")->setText("BORRADOR");
    d->findChild<QSpinBox*>("watermarkAngle")->setValue(45);
  });
  EXPECT_EQ(link.PrinterPage.Background.Kind, bkWatermark);
  const auto pages = test::pdfPageSizes(pdf).size();
  ASSERT_GE(pages, 2u);
  for (int page = 1; page <= int(pages); ++page) {
    // Read in content order, the slanted letters come one by one.
    QString text = QString::fromUtf8(
        test::runTool("pdftotext", {"-raw", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"}));
    text.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(text.contains("BORRADOR")) << page << text.toStdString();
  }
  // Rising at 45 degrees: the first letter low on the left, the last high on the right.
  const auto words = test::pdfPageWords(pdf, 1);
  std::vector<QPointF> rs;  // the three R's of BORRADOR
  for (const test::PdfWord& w : words) {
    if (w.text == "R") rs.push_back(w.box.center());
  }
  ASSERT_EQ(rs.size(), 3u);
  std::sort(rs.begin(), rs.end(), [](const QPointF& p, const QPointF& q) { return p.x() < q.x(); });
  EXPECT_GT(rs.front().y(), rs.back().y());
  EXPECT_NEAR(rs.front().y() - rs.back().y(), rs.back().x() - rs.front().x(), 5);
  // Drawn across the sheet, lighter than the text: the centre of the sheet is grey.
  const QImage printed = pdfPage(pdf, 1, 40);
  int grey = 0;
  for (int y = printed.height() / 2 - 20; y < printed.height() / 2 + 20; ++y) {
    for (int x = printed.width() / 2 - 20; x < printed.width() / 2 + 20; ++x) {
      const int g = qGray(printed.pixel(x, y));
      grey += g > 150 && g < 240;
    }
  }
  EXPECT_GT(grey, 30);
  EXPECT_EQ(shown.size(), printed.size());
}

TEST_F(PageBackgroundTest, AColourAndAPictureFillTheSheet) {
  chooseInPreview([](QDialog* d) { static_cast<BackgroundDialog*>(d)->chooseColor(QColor(255, 255, 0)); });
  EXPECT_EQ(link.PrinterPage.Background.Kind, bkColor);
  QImage printed = pdfPage(pdf, 1, 40);
  EXPECT_EQ(printed.pixel(5, 5), qRgb(255, 255, 0));
  EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 0));

  // A red picture of 2 x 2 inches (at 96 dpi), centred.
  QImage red(192, 192, QImage::Format_RGB32);
  red.fill(Qt::red);
  red.setDotsPerMeterX(3780);
  red.setDotsPerMeterY(3780);
  const QString png = dir.filePath("rojo.png");
  ASSERT_TRUE(red.save(png));
  dialogs.queueOpenFileName(png);
  chooseInPreview([](QDialog* d) {
    d->findChild<QPushButton*>("pickPicture")->click();
    d->findChild<QComboBox*>("pictureMode")->setCurrentIndex(pmCenter);
  });
  EXPECT_EQ(link.PrinterPage.Background.Kind, bkPicture);
  printed = pdfPage(pdf, 1, 40);
  const QRgb centre = printed.pixel(printed.width() / 2 + 30, printed.height() / 2 + 30);
  EXPECT_GE(qRed(centre), 250);
  EXPECT_LE(qGreen(centre) + qBlue(centre), 10);
  EXPECT_EQ(printed.pixel(5, 5), qRgb(255, 255, 255));  // 2 inches, centred: the corners stay white

  // Not a picture: refused with the file named, the background unchanged.
  const QString text = dir.filePath("nota.png");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("no soy una imagen");
  file.close();
  dialogs.queueOpenFileName(text);
  chooseInPreview([](QDialog* d) { d->findChild<QPushButton*>("pickPicture")->click(); });
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].text.startsWith("No se puede usar la imagen " + text + ": "))
      << dialogs.messages()[0].text.toStdString();
  EXPECT_EQ(QImage::fromData(link.PrinterPage.Background.Picture).pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace tabulex
