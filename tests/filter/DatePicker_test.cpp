// The date fields take what is typed: a click selects the section under it,
// digits overwrite it and move on, nothing is clamped while typing, and an
// impossible date is refused on leaving, never replaced by another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "DatePicker.h"
#include "FormatSettings.h"
#include "ScriptedDialogs.h"

using namespace tabulex;
using tabulex::filter::DatePicker;

namespace {

class DatePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings::setDateSeparator('/');
    dialogs.install();
    auto* layout = new QVBoxLayout(&window);
    picker = new DatePicker(&window);
    picker->setFieldName("Inicia");
    next = new QLineEdit(&window);
    layout->addWidget(picker);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    picker->setDate(QDate(2015, 9, 15));
  }

  // Clicks on the middle of a section of the text as shown.
  void clickSection(DatePicker::Section s) {
    const int position = s == DatePicker::Day ? 1 : s == DatePicker::Month ? 4 : 8;
    picker->setCursorPosition(position);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
  }
  void leave() {
    QTest::keyClick(picker, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }

  ScriptedDialogs dialogs;
  QWidget window;
  DatePicker* picker = nullptr;
  QLineEdit* next = nullptr;
};

}  // namespace

TEST_F(DatePickerTest, TypedSequencesGiveTheDateTypedOrARefusal) {
  struct Case {
    DatePicker::Section clicked;
    QString keys;
    QDate expected;  // invalid: refused
  };
  const Case cases[] = {
      {DatePicker::Day, "01092015", QDate(2015, 9, 1)},     // digits move on by themselves
      {DatePicker::Day, "01/09/2015", QDate(2015, 9, 1)},   // separators after two digits change nothing
      {DatePicker::Day, "1/9/2015", QDate(2015, 9, 1)},     // a separator ends a one-digit section
      {DatePicker::Day, "1-9-2015", QDate(2015, 9, 1)},
      {DatePicker::Day, "31122015", QDate(2015, 12, 31)},   // 31 over September: not clamped
      {DatePicker::Day, "31/12/2015", QDate(2015, 12, 31)},
      {DatePicker::Day, "29022016", QDate(2016, 2, 29)},    // leap year
      {DatePicker::Day, "29022000", QDate(2000, 2, 29)},    // leap century
      {DatePicker::Day, "29021900", QDate()},               // not a leap year
      {DatePicker::Day, "29022015", QDate()},
      {DatePicker::Day, "31022015", QDate()},
      {DatePicker::Day, "31/04/2015", QDate()},
      {DatePicker::Day, "00/09/2015", QDate()},
      {DatePicker::Day, "15132015", QDate()},               // month 13
      {DatePicker::Day, "4122015", QDate(2015, 12, 4)},     // 4 takes no second digit
      {DatePicker::Day, "5/10/2015", QDate(2015, 10, 5)},
      {DatePicker::Day, "311215", QDate(2015, 12, 31)},     // two-digit year
      {DatePicker::Day, "3112201", QDate()},                // three-digit year: incomplete
      {DatePicker::Month, "12", QDate(2015, 12, 15)},
      {DatePicker::Month, "2", QDate(2015, 2, 15)},         // 2 takes no second digit
      {DatePicker::Month, "1/", QDate(2015, 1, 15)},
      {DatePicker::Year, "2016", QDate(2016, 9, 15)},
      {DatePicker::Year, "16", QDate(2016, 9, 15)},
      {DatePicker::Year, "20162017", QDate(2017, 9, 15)},   // a fifth digit starts the year anew
      {DatePicker::Day, "ab31x12/2015", QDate(2015, 12, 31)},  // letters have no place
  };
  for (const Case& c : cases) {
    dialogs.clearMessages();
    picker->setDate(QDate(2015, 9, 15));
    clickSection(c.clicked);
    ASSERT_TRUE(picker->hasFocus());
    ASSERT_EQ(picker->currentSection(), c.clicked);
    QTest::keyClicks(picker, c.keys);
    leave();
    const std::string what = "section " + std::to_string(c.clicked) + " keys " + c.keys.toStdString();
    if (c.expected.isValid()) {
      EXPECT_EQ(picker->date(), c.expected) << what;
      EXPECT_EQ(picker->text(), c.expected.toString("dd/MM/yyyy")) << what;
      EXPECT_TRUE(dialogs.messages().isEmpty()) << what;
      EXPECT_TRUE(next->hasFocus()) << what;
    } else {
      EXPECT_EQ(picker->date(), QDate(2015, 9, 15)) << what << ": the last date taken stays";
      ASSERT_EQ(dialogs.messages().size(), 1) << what;
      EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Warning);
      EXPECT_TRUE(dialogs.messages()[0].text.startsWith("La fecha " + picker->text() + " de \"Inicia\" no es válida."))
          << dialogs.messages()[0].text.toStdString();
      EXPECT_TRUE(picker->hasFocus()) << what << ": the field keeps the focus";
      EXPECT_FALSE(picker->hasValidText()) << what << ": the text is not replaced";
    }
  }
}

TEST_F(DatePickerTest, TheDayIsNotClampedWhileTheMonthIsTyped) {
  clickSection(DatePicker::Day);
  QTest::keyClicks(picker, "31");
  EXPECT_EQ(picker->text(), "31/09/2015") << "31 shown over September while the month is still to come";
  EXPECT_EQ(picker->currentSection(), DatePicker::Month);
  QTest::keyClicks(picker, "10");
  EXPECT_EQ(picker->text(), "31/10/2015");
  EXPECT_EQ(picker->currentSection(), DatePicker::Year);
  EXPECT_EQ(picker->selectedText(), "2015") << "the next section is selected, ready to be typed over";
}

TEST_F(DatePickerTest, KeysMoveBetweenSectionsAndStepTheDate) {
  next->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(next, Qt::Key_Backtab);
  ASSERT_TRUE(picker->hasFocus());
  EXPECT_EQ(picker->currentSection(), DatePicker::Year) << "Shift+Tab comes back to the last section";
  QTest::keyClick(picker, Qt::Key_Home);
  EXPECT_EQ(picker->selectedText(), "15");
  QTest::keyClick(picker, Qt::Key_Up);
  EXPECT_EQ(picker->text(), "16/09/2015");
  QTest::keyClick(picker, Qt::Key_Right);
  QTest::keyClick(picker, Qt::Key_Down);
  EXPECT_EQ(picker->text(), "16/08/2015");
  QTest::keyClick(picker, Qt::Key_Left);
  EXPECT_EQ(picker->currentSection(), DatePicker::Day);
  EXPECT_EQ(picker->date(), QDate(2015, 8, 16));
}

TEST_F(DatePickerTest, TheCalendarDropsDownAndPicks) {
  clickSection(DatePicker::Day);
  QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(picker->isCalendarShown());
  QCalendarWidget* calendar = picker->calendar();
  EXPECT_EQ(calendar->selectedDate(), QDate(2015, 9, 15));
  calendar->setSelectedDate(QDate(2015, 9, 30));
  emit calendar->clicked(QDate(2015, 9, 30));
  EXPECT_FALSE(picker->isCalendarShown());
  EXPECT_EQ(picker->date(), QDate(2015, 9, 30));
  EXPECT_TRUE(dialogs.messages().isEmpty());
}
