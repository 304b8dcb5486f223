// The results window driven as a user drives it: runs, edits of the SQL
// text, "Resumir", and the commands of each page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "CampusFixture.h"
#include "FilterText.h"
#include "GridView.h"
#include "MemTable.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

namespace tabulex::windowtest {
namespace {

// The student query over PL07 as the filter window builds it, without
// conditions: every enrolment, ordered by authorization.
QString studentSql() {
  filter::FilterCriteria criteria;
  criteria.inscritos = false;
  criteria.desde = criteria.hasta = QDate(2015, 9, 1);
  criteria.plantel = QStringLiteral("PL07");
  return filter::buildFilterText(criteria).sql.join(QLatin1Char('\n'));
}

const QString kStudentSql = studentSql();

QStringList columnNames(const GridView* view) {
  QStringList names;
  for (int c = 0; c < view->columnCount(); ++c) names << view->columnFieldName(c);
  return names;
}

class ResultsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
    dialogs.install();
    buildCampus(db);
    window = resultsWindowOver(session, db);
  }

  void run(const QString& sql) {
    window->Memo1()->setPlainText(sql);
    window->SpeedButton4Click();
  }

  testsupport::SourceDbBuilder db;
  ScriptedDialogs dialogs;
  data::Session session;
  std::unique_ptr<TFBase> window;
};

TEST_F(ResultsWindowTest, OpensOnAlumnosWithTheFiveVisibleTabsAndEmptySummaries) {
  QTabWidget* pages = window->PageControl1();
  ASSERT_EQ(pages->count(), 7);
  EXPECT_EQ(window->pagePosition(), TFBase::PgAlumnos);
  QStringList shown;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->isTabVisible(i)) shown << pages->tabText(i);
  EXPECT_EQ(shown, (QStringList{"Alumnos", "Autorizaciones", "Servicios", "Edad y Escolaridad", "Codigo", "Gráficas"}));
  EXPECT_FALSE(pages->isTabVisible(TFBase::PgOculta));
  EXPECT_TRUE(window->ProgressBar1()->isHidden());
  for (GridView* v : {window->cxGridDBTableView1(), window->cxGridDBTableView2(), window->cxGridDBTableView4()})
    EXPECT_TRUE(v->showsNoDataText());
  GridView* autorizaciones = window->cxGridDBTableView1();
  ASSERT_EQ(autorizaciones->columnCount(), 15);
  EXPECT_EQ(autorizaciones->columnWidth(columnNames(autorizaciones).indexOf("ClaveCorta")), 69);
  EXPECT_EQ(autorizaciones->columnWidth(columnNames(autorizaciones).indexOf("Curso")), 265);
  GridView* servicios = window->cxGridDBTableView2();
  EXPECT_EQ(servicios->columnWidth(columnNames(servicios).indexOf("Especialidad")), 212);
  EXPECT_EQ(window->SpeedButton4()->toolTip(), "Filtrar <SQL>");
  EXPECT_EQ(window->SpeedButton3()->toolTip(), "Resumir");
  EXPECT_EQ(window->size(), QSize(904, 547));
}

TEST_F(ResultsWindowTest, RunMakesOneColumnPerFieldAndAnotherRunReplacesThem) {
  run(kStudentSql);
  GridView* alumnos = window->cxGrid1DBTableView1();
  EXPECT_EQ(alumnos->columnCount(), 18);
  EXPECT_EQ(alumnos->visibleRowCount(), 4);
  EXPECT_EQ(columnNames(alumnos).first(), "registroAlumno");
  EXPECT_EQ(columnNames(alumnos).last(), "plantel");

  // A second run with other fields: exactly the new ones, in result order; a
  // repeated name gets one column.
  window->PageControl1()->setCurrentIndex(TFBase::PgServicios);
  run(QStringLiteral("Select Areas.Area, Areas.Clave, Areas.Area from \"PL07\\Areas\""));
  EXPECT_EQ(columnNames(alumnos), (QStringList{"Area", "Clave"}));
  EXPECT_EQ(alumnos->visibleRowCount(), 2);
  EXPECT_EQ(window->pagePosition(), TFBase::PgServicios) << "the button leaves the active page as it is";
}

TEST_F(ResultsWindowTest, FailedRunClosesTheQueryKeepsColumnsTextAndSummaries) {
  run(kStudentSql);
  dialogs.queueExecModal([](QDialog*) { return 0; });
  window->SpeedButton3Click();
  const int autorizaciones = window->TablaAutorizaciones()->rowCount();
  ASSERT_GT(autorizaciones, 0);

  const QString broken = kStudentSql + QStringLiteral(" xyz");
  window->Memo1()->setPlainText(broken);
  EXPECT_ANY_THROW(window->SpeedButton4Click());
  EXPECT_FALSE(window->QAlumnos().Active());
  EXPECT_EQ(window->cxGrid1DBTableView1()->columnCount(), 18);
  EXPECT_TRUE(window->cxGrid1DBTableView1()->showsNoDataText());
  EXPECT_EQ(window->Memo1()->toPlainText(), broken);
  EXPECT_EQ(window->TablaAutorizaciones()->rowCount(), autorizaciones);

  // "Resumir" on the closed query: the data set is closed, nothing counted.
  EXPECT_ANY_THROW(window->SpeedButton3Click());
  EXPECT_EQ(window->TablaAutorizaciones()->rowCount(), 0);
  EXPECT_TRUE(window->ProgressBar1()->isHidden());
}

TEST_F(ResultsWindowTest, EmptyTextIsRefusedByName) {
  window->Memo1()->setPlainText(QString());
  try {
    window->SpeedButton4Click();
    FAIL() << "an empty text must be refused";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "QAlumnos: No SQL statement available");
  }
}

TEST_F(ResultsWindowTest, EmptyResultShowsItsColumnsAndSinDatos) {
  QString sql = kStudentSql;
  run(sql.replace(QStringLiteral("Order by"), QStringLiteral("where AlumnosCursos.Status = \"NADA\"\nOrder by")));
  EXPECT_EQ(window->cxGrid1DBTableView1()->columnCount(), 18);
  EXPECT_TRUE(window->cxGrid1DBTableView1()->showsNoDataText());
}

TEST_F(ResultsWindowTest, ResumirFillsTheThreeTablesAndReattachesTheView) {
  run(kStudentSql);
  window->PageControl1()->setCurrentIndex(TFBase::PgEdadEscolaridad);
  window->SpeedButton3Click();
  ASSERT_FALSE(dialogs.messages().isEmpty());
  EXPECT_EQ(dialogs.messages().last().text, "Terminó el proceso de resumen.");
  EXPECT_EQ(window->pagePosition(), TFBase::PgAlumnos) << "the run leaves Alumnos in front";
  EXPECT_EQ(window->cxGrid1DBTableView1()->visibleRowCount(), 4) << "view attached again";
  EXPECT_TRUE(window->ProgressBar1()->isHidden());
  EXPECT_EQ(window->TablaAutorizaciones()->rowCount(), 3);
  EXPECT_EQ(window->TablaServicios()->rowCount(), 2);
  EXPECT_EQ(window->TablaEdadEscolaridad()->rowCount(), 16);
  EXPECT_EQ(window->cxGridDBTableView1()->visibleRowCount(), 3);
  EXPECT_TRUE(window->SpeedButton3()->isEnabled());

  // A new run leaves the summaries as they were until "Resumir".
  run(QStringLiteral("Select Areas.Area from \"PL07\\Areas\""));
  EXPECT_EQ(window->TablaAutorizaciones()->rowCount(), 3);
}

TEST_F(ResultsWindowTest, CommandsAndClosingAreBlockedWhileResumirRuns) {
  run(kStudentSql);
  window->show();
  // Events are processed once per authorization in the second pass: look at
  // the window from there.
  bool looked = false;
  QTimer::singleShot(0, window.get(), [&] {
    looked = true;
    EXPECT_FALSE(window->SpeedButton3()->isEnabled());
    EXPECT_FALSE(window->SpeedButton4()->isEnabled());
    EXPECT_FALSE(window->ToolButton1()->isEnabled());
    EXPECT_FALSE(window->ToolButton3()->isEnabled());
    EXPECT_TRUE(window->ProgressBar1()->isVisible());
    window->close();
    EXPECT_TRUE(window->isVisible()) << "closing waits for the run to end";
    window->Resumir();  // a second run from inside the first is ignored
  });
  window->SpeedButton3Click();
  EXPECT_TRUE(looked);
  EXPECT_EQ(window->TablaAutorizaciones()->rowCount(), 3);
  EXPECT_TRUE(window->SpeedButton3()->isEnabled());
  EXPECT_TRUE(window->ToolButton1()->isEnabled());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(ResultsWindowTest, OutputCommandsAreDisabledOnTheCodigoPage) {
  run(kStudentSql);
  for (int pos : {TFBase::PgAlumnos, TFBase::PgAutorizaciones, TFBase::PgServicios, TFBase::PgEdadEscolaridad}) {
    window->PageControl1()->setCurrentIndex(pos);
    EXPECT_TRUE(window->ToolButton1()->isEnabled()) << pos;
    EXPECT_TRUE(window->ToolButton2()->isEnabled()) << pos;
    EXPECT_TRUE(window->ToolButton3()->isEnabled()) << pos;
  }
  window->PageControl1()->setCurrentIndex(TFBase::PgCodigo);
  EXPECT_FALSE(window->ToolButton1()->isEnabled());
  EXPECT_FALSE(window->ToolButton2()->isEnabled());
  EXPECT_FALSE(window->ToolButton3()->isEnabled());
  for (QAction* a : window->PopGrid()->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  // The copy itself does nothing there either.
  window->copiar();
}

TEST_F(ResultsWindowTest, MenusCarryTheirCaptions) {
  QStringList pop;
  for (QAction* a : window->PopGrid()->actions()) pop << a->text();
  EXPECT_EQ(pop, (QStringList{"Copiar", "Guardar", "Imprimir"}));
  QStringList sub;
  for (QAction* a : window->PopGrid()->actions().at(1)->menu()->actions()) sub << a->text();
  EXPECT_EQ(sub, (QStringList{"Guardar vista", "Guardar selección"}));
  QStringList drop;
  for (QAction* a : window->PopupMenu_guardar()->actions()) drop << a->text();
  EXPECT_EQ(drop, (QStringList{"Guardar vista", "Guardar Selección"}));
  EXPECT_EQ(window->ToolButton2()->menu(), window->PopupMenu_guardar());
}

}  // namespace
}  // namespace tabulex::windowtest
