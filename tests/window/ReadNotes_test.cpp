// The reader's notes on the tables behind the results window's query: a strip
// with the first one and a list of all, opened without blocking the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "CampusFixture.h"
#include "FilterText.h"
#include "Query.h"
#include "ReadNotesStrip.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

namespace tabulex::windowtest {
namespace {

void setCodePage(const std::string& path, unsigned codePage) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  const char bytes[2] = {static_cast<char>(codePage & 0xFF), static_cast<char>(codePage >> 8)};
  f.seekp(0x6A);
  f.write(bytes, 2);
}

class ReadNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
    dialogs.install();
    buildCampus(db);
    session.setCodePage(0);
    window = resultsWindowOver(session, db);
    filter::FilterCriteria criteria;
    criteria.inscritos = false;
    criteria.desde = criteria.hasta = QDate(2015, 9, 1);
    criteria.plantel = QStringLiteral("PL07");
    sql = filter::buildFilterText(criteria).sql.join(QLatin1Char('\n'));
    window->show();
  }

  void run() {
    window->Memo1()->setPlainText(sql);
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("SpeedButton4")), Qt::LeftButton);
  }

  testsupport::SourceDbBuilder db;
  ScriptedDialogs dialogs;
  data::Session session;
  std::unique_ptr<TFBase> window;
  QString sql;
};

}  // namespace

TEST_F(ReadNotesTest, NotesOfTheQueriedTablesShowInAStripAndAListThatDoesNotBlock) {
  auto* strip = window->findChild<ReadNotesStrip*>();
  ASSERT_NE(strip, nullptr);
  run();
  EXPECT_TRUE(strip->isHidden()) << "no notes, no strip";

  const std::string cursos = db.folderWithSlash() + "PL07/Cursos.DB";
  const std::string areas = db.folderWithSlash() + "PL07/Areas.DB";
  setCodePage(cursos, 0);
  setCodePage(areas, 0);
  run();
  ASSERT_TRUE(strip->isVisible());
  ASSERT_EQ(strip->notes().size(), 2);
  const QString label = strip->findChild<QLabel*>(QStringLiteral("ReadNotesLabel"))->text();
  EXPECT_TRUE(label.startsWith(QStringLiteral("2 avisos al leer las tablas. El primero: La tabla "))) << label.toStdString();
  EXPECT_TRUE(label.contains(QStringLiteral("Cursos.DB no declara su página de códigos"))) << label.toStdString();
  EXPECT_TRUE(dialogs.messages().isEmpty()) << "never a box per note";

  QTest::mouseClick(strip->verAvisos(), Qt::LeftButton);
  QDialog* list = strip->listWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(list->isModal());
  auto* items = list->findChild<QListWidget*>();
  ASSERT_EQ(items->count(), 2);
  EXPECT_TRUE(items->item(1)->text().contains(QStringLiteral("Areas.DB no declara"))) << items->item(1)->text().toStdString();
  // The window still answers while the list is open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Fixed tables, no notes: the strip and its list go away.
  setCodePage(cursos, 1252);
  setCodePage(areas, 1252);
  run();
  EXPECT_TRUE(strip->isHidden());
  EXPECT_FALSE(list->isVisible());
}

}  // namespace tabulex::windowtest
