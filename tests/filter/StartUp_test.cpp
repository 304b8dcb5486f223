// The filter window right after start-up, and a start-up whose session
// cannot be activated.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "ErrorReport.h"
#include "FilterWindowFixture.h"
#include "Query.h"
#include "Session.h"
#include "SourceDbBuilder.h"

using namespace tabulex;
using tabulex::filtertest::FilterWindowTest;

namespace {

QList<Qt::CheckState> checks(const QListWidget* list) {
  QList<Qt::CheckState> states;
  for (int i = 0; i < list->count(); ++i) states << list->item(i)->checkState();
  return states;
}

QStringList texts(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

}  // namespace

TEST_F(FilterWindowTest, StartUpState) {
  TFFiltro& w = open();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(w.windowTitle(), "Filtro");
  EXPECT_EQ(w.size(), QSize(522, 580));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

  EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
  EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
  EXPECT_TRUE(w.CheckBox1->isChecked());
  EXPECT_FALSE(w.CheckBox2->isChecked());
  EXPECT_FALSE(w.CheckBox3->isChecked());
  EXPECT_EQ(texts(w.CheckListBox1), (QStringList{"APARTADO", "ACTIVO", "TERMINADO", "CANCELADO"}));
  EXPECT_EQ(checks(w.CheckListBox1), (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked}));
  EXPECT_EQ(texts(w.CheckListBox2), (QStringList{"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"}));
  EXPECT_EQ(checks(w.CheckListBox2), QList<Qt::CheckState>(4, Qt::Checked));
  EXPECT_EQ(w.RadioGroup1Items->checkedId(), 0);
  EXPECT_EQ(w.Edit1->text(), "");
  EXPECT_EQ(w.Edit2->text(), "KBLM");
  EXPECT_EQ(w.ComboBox1->currentText(), "Base Autorizaciones");
  EXPECT_EQ(w.ComboBox1->count(), 1);

  ASSERT_NE(w.G_SQL, nullptr);
  EXPECT_TRUE(w.G_SQL->isEmpty());
  EXPECT_EQ(w.Session1->sessionName(), "MiSesion");
  EXPECT_EQ(w.Session1->NetFileDir(), programFolder);
  EXPECT_EQ(w.Session1->PrivateDir(), programFolder);
  EXPECT_TRUE(w.Session1->isActive());
  EXPECT_EQ(w.Session1->passwords(), std::vector<std::string>{"kelpav7"});
  EXPECT_EQ(data::Session::find("MiSesion"), w.Session1);
  EXPECT_FALSE(w.QPLanteles->isActive());
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);

  w.FormClose();
  EXPECT_EQ(w.G_SQL, nullptr);
}

TEST_F(FilterWindowTest, ControlsStandWhereTheLayoutPutsThem) {
  TFFiltro& w = open();
  struct Case {
    QWidget* widget;
    QRect geometry;
    QString text;
  };
  const QList<Case> cases = {
      {w.Label1, {12, 25, 43, 13}, "Origenes"},
      {w.Button1, {72, 20, 26, 25}, "..."},
      {w.Edit1, {104, 24, 409, 21}, ""},
      {w.Label2, {12, 54, 35, 13}, "Default"},
      {w.Edit2, {104, 51, 121, 21}, "KBLM"},
      {w.DBGrid1, {12, 78, 501, 208}, ""},
      {w.ComboBox1, {12, 302, 157, 21}, ""},
      {w.GroupBox2, {12, 340, 277, 78}, "Fechas"},
      {w.Label3, {17, 24, 25, 13}, "Inicia"},
      {w.DateTimePicker1, {60, 23, 111, 21}, QDate::currentDate().toString("dd/MM/yyyy")},
      {w.Label4, {17, 57, 36, 13}, "termina"},
      {w.DateTimePicker2, {59, 53, 111, 21}, QDate::currentDate().toString("dd/MM/yyyy")},
      {w.CheckBox1, {192, 20, 81, 17}, "Inscritos"},
      {w.CheckBox2, {191, 39, 81, 17}, "Acreditados"},
      {w.CheckBox3, {191, 57, 81, 17}, "Atendidos"},
      {w.Label5, {295, 326, 70, 13}, "Autorizaciones"},
      {w.CheckListBox1, {295, 345, 103, 124}, ""},
      {w.Label6, {404, 323, 35, 13}, "Alumno"},
      {w.CheckListBox2, {404, 345, 109, 124}, ""},
      {w.RadioGroup1, {12, 424, 277, 45}, "Calcular la edad basada en"},
      {w.Button2, {432, 515, 81, 31}, "Filtrar"},
      {w.Label8, {0, 550, 54, 13}, "No liberado"},
      {w.Panel1, {0, 566, 522, 14}, ""},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.widget->objectName().toStdString());
    // Captions may widen where a substitute font runs wider than Tahoma.
    const bool fitsText = qobject_cast<QLabel*>(tc.widget) || qobject_cast<QCheckBox*>(tc.widget);
    if (fitsText) {
      EXPECT_EQ(tc.widget->pos(), tc.geometry.topLeft());
      EXPECT_EQ(tc.widget->height(), tc.geometry.height());
      EXPECT_GE(tc.widget->width(), tc.geometry.width());
      EXPECT_GE(tc.widget->width(), tc.widget->sizeHint().width());
    } else {
      EXPECT_EQ(tc.widget->geometry(), tc.geometry);
    }
    QString text;
    if (auto* l = qobject_cast<QLabel*>(tc.widget)) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(tc.widget)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(tc.widget)) text = e->text();
    if (auto* g = qobject_cast<QGroupBox*>(tc.widget)) text = g->title();
    EXPECT_EQ(text, tc.text);
  }
  // The "Fechas" controls sit inside their group box; the credit line inside the panel.
  EXPECT_EQ(w.DateTimePicker1->parentWidget(), w.GroupBox2);
  EXPECT_EQ(w.Label7->parentWidget(), w.Panel1);
  EXPECT_FALSE(w.Label7->text().isEmpty());
  EXPECT_EQ(w.font().pixelSize(), 11);

  // Tab order: Edit1, Button1, the grid, Default, the list, Filtrar, then "Fechas".
  const QList<QWidget*> expected = {w.Edit1,           w.Button1,         w.DBGrid1,   w.Edit2,     w.ComboBox1,
                                    w.Button2,         w.DateTimePicker1, w.DateTimePicker2, w.CheckBox1, w.CheckBox2,
                                    w.CheckBox3,       w.CheckListBox1,   w.CheckListBox2};
  for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
    QWidget* next = expected[i]->nextInFocusChain();
    // Skip the inner widgets of composite controls (a date editor's line edit).
    while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    while (next && next->parentWidget() == expected[i]) next = next->nextInFocusChain();
    EXPECT_EQ(next, expected[i + 1]) << i;
  }
}

// Each state in the check lists reads whole, check box and all, in the
// width the layout gives the list (no "NO ACREDITA...").
TEST_F(FilterWindowTest, CheckListTextsAreShownWhole) {
  TFFiltro& w = open();
  for (QListWidget* list : {w.CheckListBox1, w.CheckListBox2}) {
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      QStyleOptionViewItem option;
      option.initFrom(list->viewport());
      option.rect = list->visualItemRect(item);
      option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
      option.text = item->text();
      option.font = list->font();
      option.fontMetrics = QFontMetrics(list->font());
      // The text starts where the style lays it out and is drawn inside the
      // style's text margins, up to the item's right edge.
      const QRect textRect = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, list) + 1;
      const int room = option.rect.right() + 1 - textRect.left() - 2 * margin;
      EXPECT_LE(option.fontMetrics.horizontalAdvance(item->text()), room) << item->text().toStdString();
    }
  }
}

TEST_F(FilterWindowTest, FailingSessionStillOpensTheWindowAfterOneErrorBox) {
  const QString missing = programFolder + "no-existe/";
  TFFiltro& w = open(missing);

  // The activation's error is the one box; the steps before it stay done.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Error);
  EXPECT_EQ(dialogs.messages()[0].title, "Tabulex");
  EXPECT_TRUE(dialogs.messages()[0].text.contains(missing)) << dialogs.messages()[0].text.toStdString();
  EXPECT_EQ(errorReportText(dialogs.messages()[0].text), dialogs.messages()[0].text);
  EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
  ASSERT_NE(w.G_SQL, nullptr);
  EXPECT_EQ(w.CheckListBox2->item(3)->checkState(), Qt::Checked);
  EXPECT_EQ(w.Session1->NetFileDir(), missing);
  EXPECT_FALSE(w.Session1->isActive());
  EXPECT_FALSE(w.Session1->hasPasswords());  // the last step was skipped

  // Choosing a file then reports the campus loading failure.
  testsupport::SourceDbBuilder db;
  db.addPlantel({"PL07", "14EIC0007", "PL", "Zapopan", 14, 120});
  db.write();
  dialogs.clearMessages();
  chooseFile(QString::fromStdString(db.folderWithSlash()) + "Planteles.DB");
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Warning);
  EXPECT_TRUE(dialogs.messages()[0].text.startsWith("EDatabaseError\r Ocurrio un error al tratar de abrir planteles en " +
                                                     QString::fromStdString(db.folderWithSlash()) + "\r"))
      << dialogs.messages()[0].text.toStdString();
}
