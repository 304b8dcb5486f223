// The filter window's habits a user relies on: the bottom strip's colours,
// the open dialog starting in the source folder, Ctrl+Tab out of the campus
// grid, a typed impossible date refused by "Filtrar", and a screen too small
// for the fixed-size window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FilterWindowFixture.h"
#include "ScreenFit.h"
#include "SourceDbBuilder.h"

namespace tabulex::filtertest {
namespace {

using testsupport::SourceDbBuilder;

QString planteles(const SourceDbBuilder& db) { return QString::fromStdString(db.folderWithSlash()) + "Planteles.DB"; }

void oneCampus(SourceDbBuilder& db) {
  db.addPlantel({"PL07", "14EIC0007", "PL", "Zapopan", 14, 120});
  db.addMunicipio({14, 120, "Zapopan"});
  db.write();
}

TEST_F(FilterWindowTest, BottomStripIsSilverWithAGreyCreditLine) {
  TFFiltro& w = open();
  w.show();
  const QImage strip = w.Panel1->grab().toImage();
  EXPECT_EQ(strip.pixelColor(1, 1), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(strip.pixelColor(strip.width() - 2, strip.height() - 2), QColor(0xC0, 0xC0, 0xC0));
  // The credit line's darkest pixels are grey, not the window's black text.
  const QImage credit = w.Label7->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < credit.height(); ++y)
    for (int x = 0; x < credit.width(); ++x) darkest = std::min(darkest, qGray(credit.pixel(x, y)));
  EXPECT_GE(darkest, 0x70);
  EXPECT_LE(darkest, 0x90) << "text is drawn";
}

TEST_F(FilterWindowTest, OpenDialogStartsInTheCurrentSourceFolder) {
  SourceDbBuilder db;
  oneCampus(db);
  open();
  chooseFile(planteles(db));
  chooseFile(QString());  // opened again, then cancelled
  ASSERT_EQ(dialogs.openFolders().size(), 2);
  EXPECT_EQ(dialogs.openFolders()[0], QString()) << "no source folder yet: the dialog's own choice";
  EXPECT_EQ(dialogs.openFolders()[1], QString::fromStdString(db.folderWithSlash()));
}

TEST_F(FilterWindowTest, CtrlTabLeavesTheCampusGridTabStaysInIt) {
  SourceDbBuilder db;
  oneCampus(db);
  TFFiltro& w = open();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  chooseFile(planteles(db));
  w.DBGrid1->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w.DBGrid1, Qt::Key_Tab);
  EXPECT_TRUE(w.DBGrid1->hasFocus()) << "Tab moves between the grid's cells";
  EXPECT_EQ(w.DBGrid1->currentIndex().column(), 1);
  QTest::keyClick(w.DBGrid1, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(w.Edit2->hasFocus()) << "Ctrl+Tab goes on to the next control";
  w.DBGrid1->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w.DBGrid1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(w.Button1->hasFocus()) << "Ctrl+Shift+Tab goes back to the previous one";
  EXPECT_EQ(w.campusKey(), "PL07") << "leaving does not change the campus";
}

TEST_F(FilterWindowTest, FiltrarRefusesATypedImpossibleDate) {
  TFFiltro& w = open();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.DateTimePicker2->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(w.DateTimePicker2, "31022015");
  w.Button2->click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Warning);
  EXPECT_TRUE(dialogs.messages()[0].text.startsWith("La fecha 31/02/2015 de \"termina\" no es válida."));
  EXPECT_EQ(dialogs.modalTitles().size(), 0);
  EXPECT_TRUE(w.DateTimePicker2->hasFocus());
  EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
}

TEST(ScreenFit, FixedWindowKeepsItsTitleBarAndFiltrarOnScreen) {
  struct Case {
    const char* what;
    QRect available;
    int title, border;
    QPoint topLeft;
    int height;
  };
  const Case cases[] = {
      {"96 DPI, room to spare: centred, as designed", {0, 0, 1366, 728}, 30, 4, {(1366 - 530) / 2, (728 - 614) / 2}, 580},
      // 1366x900 at 144 DPI is 911x600 logical pixels; a 27-pixel task bar.
      {"144 DPI, task bar below", {0, 0, 911, 573}, 23, 1, {(911 - 524) / 2, 0}, 560},
      {"144 DPI, task bar above", {0, 27, 911, 573}, 23, 1, {(911 - 524) / 2, 27}, 560},
      {"just fits", {0, 0, 800, 606}, 24, 2, {(800 - 526) / 2, 0}, 580},
      {"narrower than the window", {0, 0, 500, 700}, 24, 2, {0, (700 - 606) / 2}, 580},
  };
  for (const Case& c : cases) {
    const filter::ScreenFit fit = filter::fitOnScreen(c.available, QSize(522, 580), c.title, c.border, 560);
    EXPECT_EQ(fit.frameTopLeft, c.topLeft) << c.what;
    EXPECT_EQ(fit.clientHeight, c.height) << c.what;
    EXPECT_GE(fit.frameTopLeft.y(), c.available.top()) << c.what << ": the title bar is on screen";
    EXPECT_LE(fit.frameTopLeft.y() + c.title + 546, c.available.bottom() + 1) << c.what << ": so is \"Filtrar\"";
  }
}

TEST_F(FilterWindowTest, ASmallScreenShortensTheWindowKeepingTheBottomStripAtTheBottom) {
  TFFiltro& w = open();
  w.placeOnScreen(QRect(0, 0, 911, 573));
  EXPECT_EQ(w.width(), 522);
  EXPECT_LE(w.height(), 573);
  EXPECT_GE(w.height(), 560);
  EXPECT_EQ(w.Panel1->geometry().bottom(), w.height() - 1);
  EXPECT_GE(w.Panel1->y(), w.Button2->geometry().bottom()) << "the strip does not cover \"Filtrar\"";
  w.placeOnScreen(QRect(0, 0, 1920, 1040));
  EXPECT_EQ(w.height(), 580);
  EXPECT_EQ(w.Panel1->geometry(), QRect(0, 566, 522, 14));
}

}  // namespace
}  // namespace tabulex::filtertest
