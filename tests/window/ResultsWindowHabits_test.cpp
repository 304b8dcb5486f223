// The results window as office staff expect it: Esc throws no work away,
// Ctrl+PgDn and Ctrl+PgUp walk the pages, the "Codigo" memo in the window's
// font and a text of blanks handed to the engine, and the save dialog
// opening where the last save went.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "CampusFixture.h"
#include "FilterCombo.h"
#include "FilterHeader.h"
#include "FilterText.h"
#include "GridView.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

namespace tabulex::windowtest {
namespace {

class ResultsWindowHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("tabulex"));
    dialogs.install();
    buildCampus(db);
    window = resultsWindowOver(session, db);
    filter::FilterCriteria criteria;
    criteria.inscritos = false;
    criteria.desde = criteria.hasta = QDate(2015, 9, 1);
    criteria.plantel = QStringLiteral("PL07");
    window->Memo1()->setPlainText(filter::buildFilterText(criteria).sql.join(QLatin1Char('\n')));
    window->SpeedButton4Click();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  testsupport::SourceDbBuilder db;
  ScriptedDialogs dialogs;
  data::Session session;
  std::unique_ptr<TFBase> window;
};

TEST_F(ResultsWindowHabitsTest, EscClosesNothing) {
  GridView* alumnos = window->cxGrid1DBTableView1();
  alumnos->tableView()->setFocus();
  QTest::keyClick(alumnos->tableView(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible()) << "Esc in the grid";

  FilterCombo* box = alumnos->filterHeader()->editor(1);
  QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
  QTest::keyClicks(box->lineEdit(), "ACRE");
  QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible()) << "Esc while typing in a filter-row box";

  window->PageControl1()->setCurrentIndex(TFBase::PgCodigo);
  window->Memo1()->setFocus();
  QTest::keyClick(window->Memo1(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible()) << "Esc on an edited SQL text";
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());

  // Closing by the frame still closes.
  window->close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ResultsWindowHabitsTest, CtrlPageKeysWalkTheShownPages) {
  QWidget* focus = window->cxGrid1DBTableView1()->tableView();
  focus->setFocus();
  const QList<int> forward = {TFBase::PgAutorizaciones, TFBase::PgServicios, TFBase::PgEdadEscolaridad,
                              TFBase::PgCodigo, TFBase::PgGraficas, TFBase::PgAlumnos};
  for (int expected : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->pagePosition(), expected) << "the hidden page is skipped";
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(window->pagePosition(), TFBase::PgGraficas) << "round the end";
  window->PageControl1()->setCurrentIndex(TFBase::PgCodigo);
  window->Memo1()->setFocus();
  QTest::keyClick(window->Memo1(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(window->pagePosition(), TFBase::PgEdadEscolaridad) << "also from inside the memo";
}

TEST_F(ResultsWindowHabitsTest, CodigoMemoUsesTheWindowsTahoma8AndBlanksGoToTheEngine) {
  EXPECT_EQ(window->Memo1()->font().family(), "Tahoma");
  EXPECT_EQ(window->Memo1()->font().pointSize(), 8);

  window->Memo1()->setPlainText("   \n  ");
  try {
    window->SpeedButton4Click();
    FAIL() << "blanks are no statement";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "La sentencia está vacía") << "the engine's own message, not the empty-text refusal";
  }
}

TEST_F(ResultsWindowHabitsTest, SaveDialogOpensWhereTheLastSaveWent) {
  QTemporaryDir first, second;
  dialogs.queueSave({true, first.path(), QString(), {}});
  dialogs.queueSave({true, second.path(), QString(), {}});
  dialogs.queueSave({false, QString(), QString(), {}});
  window->Guardarvista1Click();
  window->GuardarSeleccin1Click();
  window->Guardarvista1Click();
  ASSERT_EQ(dialogs.saveRequests().size(), 3);
  EXPECT_EQ(dialogs.saveRequests()[0].folder, QString()) << "the first save: the dialog's own choice";
  EXPECT_EQ(dialogs.saveRequests()[1].folder, QDir(first.path()).absolutePath());
  EXPECT_EQ(dialogs.saveRequests()[2].folder, QDir(second.path()).absolutePath());
  EXPECT_EQ(dialogs.saveRequests()[2].fileName, "todo.xls") << "the name is proposed anew";
  EXPECT_TRUE(QFile::exists(QDir(first.path()).filePath("todo.xls")));
}

}  // namespace
}  // namespace tabulex::windowtest
