// "Filtrar" with a loaded campus list: the student query handed to a results
// window, which is shown modally and destroyed afterwards.
#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "FilterWindowFixture.h"
#include "Query.h"
#include "SourceDbBuilder.h"
#include "TFBase.h"

using namespace tabulex;
using tabulex::filtertest::FilterWindowTest;
using tabulex::testsupport::SourceDbBuilder;
using tabulex::pxwrite::PxDate;

namespace {

// Campus PL07 with one enrolment in a course run of autumn 2015; PL08 and
// PL09 listed too.
void writeSource(SourceDbBuilder& db) {
  db.addPlantel({"PL07", "14EIC0007", "PL", "Zapopan", 14, 120});
  db.addPlantel({"PL08", "14EIC0008", "PL", "Tonalá", 14, 101});
  db.addPlantel({"PL09", "14EIC0009", "PL", "Tlaquepaque", 14, 98});
  db.addMunicipio({14, 120, "Zapopan"});
  auto& pl07 = db.campus("PL07");
  pl07.addAlumnoCurso({"0700000001", "1507000001", "ACREDITADO", 3, 9.5});
  pl07.addAlumno({"0700000001", "Ana", PxDate{1990, 9, 1}, "F"});
  pl07.addProspecto({"0700000001", "Ana", 0});
  pl07.addAutorizacion({"1507000001", "TERMINADO", PxDate{2015, 9, 7}, PxDate{2015, 11, 27}, "CCO-101", 1, 40.0});
  pl07.addCurso({"CCO-101", "Computación básica", "ESP1"});
  pl07.addEspecialidad({"ESP1", "Informática", "AR1"});
  pl07.addArea({"AR1", "Tecnología"});
  db.campus("PL08").omit("Cursos");
  db.write();
}

struct Shown {
  QString title;
  QString memo;
  QString session;
  QString database;
  int records = -1;
  QPointer<TFBase> window;
};

}  // namespace

class FiltrarTest : public FilterWindowTest {
 protected:
  void SetUp() override {
    FilterWindowTest::SetUp();
    writeSource(db);
    TFFiltro& w = open();
    dialogs.queueOpenFileName(QString::fromStdString(db.folderWithSlash()) + "Planteles.DB");
    w.Button1->click();
    ASSERT_TRUE(w.QPLanteles->isActive());
    w.DateTimePicker1->setDate(QDate(2015, 9, 1));
    w.DateTimePicker2->setDate(QDate(2015, 12, 31));
  }

  // Answers the next modal window by recording what it holds.
  void expectWindow(QList<Shown>& shown) {
    dialogs.queueExecModal([&shown](QDialog* dialog) {
      auto* base = qobject_cast<TFBase*>(dialog);
      Shown s;
      if (base) {
        s.title = base->windowTitle();
        s.memo = base->Memo1()->toPlainText();
        s.session = base->QAlumnos().SessionName();
        s.database = base->QAlumnos().DatabaseName();
        s.records = base->QAlumnos().isActive() ? base->QAlumnos().RecordCount() : -1;
        s.window = base;
      }
      shown.append(s);
      return int(QDialog::Rejected);
    });
  }

  // Selects the campus grid's row `row` as the current one.
  void pickCampus(int row) {
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(row, 0));
  }

  SourceDbBuilder db;
};

TEST_F(FiltrarTest, HandsTheQueryToAResultsWindowShownModallyThenDestroyed) {
  TFFiltro& w = *window;
  w.CheckBox2->click();
  QList<Shown> shown;
  expectWindow(shown);
  w.Button2->click();

  EXPECT_TRUE(dialogs.messages().isEmpty());
  ASSERT_EQ(shown.size(), 1);
  filter::FilterCriteria c = w.criteria();
  ASSERT_EQ(c.plantel, "PL07");
  const filter::FilterText expected = filter::buildFilterText(c);
  EXPECT_EQ(*w.G_SQL, expected.sql);
  EXPECT_EQ(w.G_SQL->size(), 33);
  EXPECT_EQ(w.G_SQL->value(18), ",\"PL07\" as plantel");
  EXPECT_EQ(shown[0].title, "Inscritos y Acreditados en 01/09/2015-31/12/2015");
  EXPECT_EQ(shown[0].memo, w.G_SQL->join('\n'));
  EXPECT_EQ(shown[0].session, "MiSesion");
  EXPECT_EQ(shown[0].database, QString::fromStdString(db.folderWithSlash()));
  EXPECT_EQ(shown[0].records, 1);
  EXPECT_TRUE(shown[0].window.isNull());  // destroyed once its modal loop returned
  EXPECT_TRUE(w.findChildren<TFBase*>().isEmpty());
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(FiltrarTest, PressingTwiceMakesTwoWindowsWithTheSameText) {
  QList<Shown> shown;
  expectWindow(shown);
  expectWindow(shown);
  window->Button2->click();
  const QStringList first = *window->G_SQL;
  window->Button2->click();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].title, "Inscritos en 01/09/2015-31/12/2015");
  EXPECT_EQ(shown[1].title, shown[0].title);
  EXPECT_EQ(shown[1].memo, shown[0].memo);
  EXPECT_EQ(*window->G_SQL, first);
}

TEST_F(FiltrarTest, OnlyTheCurrentRowCountsAmongMarkedRows) {
  // Rows 0 and 2 marked, row 1 current.
  QItemSelectionModel* sel = window->DBGrid1->selectionModel();
  sel->clearSelection();
  const auto* m = window->DBGrid1->model();
  sel->select(m->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(m->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->setCurrentIndex(m->index(1, 0), QItemSelectionModel::NoUpdate);
  EXPECT_EQ(window->campusKey(), "PL08");

  // PL08 lacks Cursos: the run fails, is reported, and no window is shown.
  window->Button2->click();
  EXPECT_EQ(window->G_SQL->value(19), "From \"PL08\\AlumnosCursos\"");
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
  EXPECT_EQ(dialogs.messages()[0].title, "Tabulex");
  EXPECT_TRUE(dialogs.modalTitles().isEmpty());
  EXPECT_TRUE(window->findChildren<TFBase*>().isEmpty());

  // The filter window is usable again: another campus runs.
  pickCampus(0);
  QList<Shown> shown;
  expectWindow(shown);
  window->Button2->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].records, 1);
  EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(FiltrarTest, CampusWithoutFolderIsReportedByTheStandardHandler) {
  pickCampus(2);  // PL09 has no folder at all
  window->Button2->click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
  EXPECT_TRUE(dialogs.modalTitles().isEmpty());
}
