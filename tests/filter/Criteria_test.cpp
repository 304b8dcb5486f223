// The date criteria's interlock and what "Filtrar" reads from the controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

#include "FilterWindowFixture.h"

using namespace tabulex;
using tabulex::filtertest::FilterWindowTest;

TEST_F(FilterWindowTest, InterlockReachesExactlyFiveCombinations) {
  struct Case {
    const char* clicks;  // I = Inscritos, A = Acreditados, T = Atendidos, in order
    bool inscritos, acreditados, atendidos;
  };
  // Each click sequence starts from a new window where only Inscritos is checked; the ten
  // sequences reach just five distinct combinations.
  const QList<Case> cases = {
      {"", true, false, false},
      {"A", true, true, false},
      {"I", false, false, false},
      {"IA", false, true, false},
      {"T", true, true, true},      // Atendidos brings both others
      {"IT", true, true, true},
      {"TI", false, true, false},   // unchecking Inscritos drops Atendidos
      {"TA", true, false, false},   // unchecking Acreditados drops Atendidos
      {"TT", true, true, false},    // unchecking Atendidos changes nothing else
      {"ATIA", false, false, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.clicks);
    TFFiltro& w = open();
    for (const char* c = tc.clicks; *c; ++c) {
      QCheckBox* box = *c == 'I' ? w.CheckBox1 : *c == 'A' ? w.CheckBox2 : w.CheckBox3;
      // click() toggles the box and emits the signals a user's click would, so the interlock
      // handlers run.
      box->click();
    }
    EXPECT_EQ(w.CheckBox1->isChecked(), tc.inscritos);
    EXPECT_EQ(w.CheckBox2->isChecked(), tc.acreditados);
    EXPECT_EQ(w.CheckBox3->isChecked(), tc.atendidos);
  }
}

TEST_F(FilterWindowTest, CriteriaAreReadFromTheControls) {
  TFFiltro& w = open();
  w.DateTimePicker1->setDate(QDate(2015, 9, 1));
  w.DateTimePicker2->setDate(QDate(2015, 12, 31));
  w.CheckBox3->click();
  w.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  // criteria collects the texts of checked items in list order, so the expected lists follow from
  // these changes to the initial checks.
  w.CheckListBox1->item(3)->setCheckState(Qt::Checked);
  w.CheckListBox2->item(1)->setCheckState(Qt::Unchecked);
  // edadBase is taken from the id of the checked radio button, here 1.
  w.RadioGroup1Items->button(1)->click();

  const filter::FilterCriteria c = w.criteria();
  EXPECT_EQ(c.desde, QDate(2015, 9, 1));
  EXPECT_EQ(c.hasta, QDate(2015, 12, 31));
  EXPECT_TRUE(c.inscritos && c.acreditados && c.atendidos);
  EXPECT_EQ(c.estados, (QStringList{"ACTIVO", "TERMINADO", "CANCELADO"}));
  EXPECT_EQ(c.alumnos, (QStringList{"ACREDITADO", "BAJA", "CURSO"}));
  EXPECT_EQ(c.edadBase, 1);
  EXPECT_EQ(c.plantel, "");  // no campus list loaded
}

TEST_F(FilterWindowTest, FiltrarWithoutCampusListBuildsNothing) {
  TFFiltro& w = open();
  w.Button2->click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Information);
  EXPECT_EQ(dialogs.messages()[0].title, "Tabulex");
  EXPECT_EQ(dialogs.messages()[0].text, "No se definieron origenes");
  // G_SQL stays empty, showing that nothing was built before the refusal.
  EXPECT_TRUE(w.G_SQL->isEmpty());
  EXPECT_TRUE(dialogs.modalTitles().isEmpty());
}
