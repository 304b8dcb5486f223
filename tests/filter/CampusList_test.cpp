// Choosing the source folder with "..." and the campus list it loads.
#include <QAbstractItemModel>
#include <filesystem>
#include <functional>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>
#include <QStyleOptionViewItem>

#include "CampusQueryText.h"
#include "FilterWindowFixture.h"
#include "ParadoxWriter.h"
#include "Query.h"
#include "Session.h"
#include "SourceDbBuilder.h"

using namespace tabulex;
using tabulex::filtertest::FilterWindowTest;
using tabulex::testsupport::SourceDbBuilder;

namespace {

// The grid's rows as the user sees them, one list of cell texts per row.
QList<QStringList> gridRows(const QTableView* grid) {
  // Reads through the model rather than the view, and converts each cell with toString, so a null
  // value (a campus with no matching municipality) comes out as an empty string.
  const QAbstractItemModel* m = grid->model();
  QList<QStringList> rows;
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
    rows << cells;
  }
  return rows;
}

// Titles come from the model's horizontal header data, which is what the grid's header shows.
QStringList gridTitles(const QTableView* grid) {
  QStringList titles;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
  return titles;
}

// Two campuses, one of them in a municipality that Municipios lacks.
void fillTwoCampuses(SourceDbBuilder& db) {
  // The last two fields are the state and municipality numbers that the query joins against
  // Municipios: PL07 matches (14, 120), while PL09's 999 has no row, so its name comes out empty.
  // Guadalajara (14, 39) matches no campus and never appears in the grid.
  db.addPlantel({"PL07", "14EIC0007", "PL", "Zapopan", 14, 120});
  db.addPlantel({"PL09", "14EIC0009", "AC", "Sin municipio", 14, 999});
  db.addMunicipio({14, 120, "Zapopan"});
  db.addMunicipio({14, 39, "Guadalajara"});
}

// folderWithSlash already ends in a separator, so the file name is appended directly.
QString planteles(const SourceDbBuilder& db) { return QString::fromStdString(db.folderWithSlash()) + "Planteles.DB"; }

}  // namespace

// Adds helpers that work out the exact warning text the window is expected to show for a failed
// load.
class CampusListTest : public FilterWindowTest {
 protected:
  // The engine's own message for the campus query over `folder`, run
  // directly through the data layer.
  QString engineMessage(const QString& folder, const QString& defaultBox) {
    // Builds the campus query through the data layer with the folder and SQL checked in
    // ChoosingAFileFillsTheGrid, then opens it, which is expected to throw.
    data::Query q;
    q.setSessionName("MiSesion");
    q.setDatabaseName(folder);
    q.setSql(filter::campusQueryLines(defaultBox));
    try {
      q.Open();
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    // Reaching here means the query opened, so the case did not damage the database. The test is
    // failed and an empty message is returned, which the callers' isEmpty check also catches.
    ADD_FAILURE() << "the campus query opened over " << folder.toStdString();
    return QString();
  }

  QString warningFor(const QString& folder, const QString& message) {
    // Three parts are separated by carriage returns: the error class name, a sentence naming the
    // folder, and the engine's own message.
    return "EDBEngineError\r Ocurrio un error al tratar de abrir planteles en " + folder + "\r" + message;
  }
};

// chooseFile answers the "..." file dialog with this path; the query's DatabaseName becomes the
// folder that holds the file, not the file itself.
TEST_F(CampusListTest, ChoosingAFileFillsTheGrid) {
  SourceDbBuilder db;
  fillTwoCampuses(db);
  db.write();
  TFFiltro& w = open();
  chooseFile(planteles(db));

  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(w.Edit1->text(), planteles(db));
  EXPECT_TRUE(w.QPLanteles->isActive());
  EXPECT_EQ(w.QPLanteles->DatabaseName(), QString::fromStdString(db.folderWithSlash()));
  // Edit2 has not been touched, so the default box value "KBLM" is the one used in the query text.
  EXPECT_EQ(w.QPLanteles->SQL(), filter::campusQueryLines("KBLM"));
  EXPECT_EQ(gridTitles(w.DBGrid1), (QStringList{"ClaveCorta", "Clave", "CTipo", "Municipio"}));
  // A campus whose municipality is missing is listed with an empty name.
  EXPECT_EQ(gridRows(w.DBGrid1),
            (QList<QStringList>{{"PL07", "14EIC0007", "PL", "Zapopan"}, {"PL09", "14EIC0009", "AC", ""}}));
  // Loading puts the current row on the first campus, and campusKey reports that row's ClaveCorta.
  EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
  EXPECT_EQ(w.campusKey(), "PL07");
  // Cells are read-only, whole rows are selected, and the row-number header is hidden.
  EXPECT_EQ(w.DBGrid1->model()->flags(w.DBGrid1->model()->index(0, 0)) & Qt::ItemIsEditable, 0);
  EXPECT_TRUE(w.DBGrid1->verticalHeader()->isHidden());
  EXPECT_EQ(w.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(w.DBGrid1->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(CampusListTest, CancellingTheDialogChangesNothing) {
  SourceDbBuilder db;
  fillTwoCampuses(db);
  db.write();
  TFFiltro& w = open();
  chooseFile(planteles(db));
  // This snapshot is taken before cancelling, so the comparison afterwards proves the list was
  // neither reloaded nor cleared.
  const auto before = gridRows(w.DBGrid1);
  w.Edit1->setText("tecleado a mano");
  // An empty path is what a cancelled dialog returns; the text typed into Edit1 must survive it.
  chooseFile("");
  EXPECT_EQ(w.Edit1->text(), "tecleado a mano");
  EXPECT_TRUE(w.QPLanteles->isActive());
  EXPECT_EQ(gridRows(w.DBGrid1), before);
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CampusListTest, SecondFolderReplacesTheListAndAFailureEmptiesIt) {
  SourceDbBuilder first;
  fillTwoCampuses(first);
  first.write();
  SourceDbBuilder second;
  second.addPlantel({"QR01", "23EIC0001", "PL", "Cancún", 23, 5});
  second.addMunicipio({23, 5, "Benito Juárez"});
  second.write();
  SourceDbBuilder broken;
  broken.addPlantel({"XX01", "00", "PL", "Roto", 1, 1});
  // Only the Municipios under the default box folder is left out, so Planteles exists but the join
  // fails.
  broken.omit("KBLM/Municipios");
  broken.write();

  TFFiltro& w = open();
  chooseFile(planteles(first));
  // The second load replaces the first list entirely; none of the first folder's rows remain.
  chooseFile(planteles(second));
  EXPECT_EQ(gridRows(w.DBGrid1), (QList<QStringList>{{"QR01", "23EIC0001", "PL", "Benito Juárez"}}));
  EXPECT_EQ(w.campusKey(), "QR01");

  chooseFile(planteles(broken));
  // Exactly one warning appears for the broken folder, since the two earlier loads produced none.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_FALSE(w.QPLanteles->isActive());
  // The failed query leaves a model with no rows or columns, while Edit1 keeps the chosen path.
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
  EXPECT_EQ(w.DBGrid1->model()->columnCount(), 0);
  EXPECT_EQ(w.Edit1->text(), planteles(broken));

  // "Filtrar" refuses while the list is in the failed state.
  w.Button2->click();
  // The second message is the refusal, and the empty modal list shows that no result window was
  // opened.
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[1].kind, ScriptedDialogs::Kind::Information);
  EXPECT_EQ(dialogs.messages()[1].text, "No se definieron origenes");
  EXPECT_TRUE(dialogs.modalTitles().isEmpty());
}

TEST_F(CampusListTest, FailuresGiveTheWarningWithClassFolderAndMessage) {
  struct Case {
    const char* name;
    std::function<void(SourceDbBuilder&)> write;  // writes the damaged source database
  };
  // Each case damages the source database differently; every case must give one Warning that wraps
  // the engine's own message.
  const QList<Case> cases = {
      {"no Municipios in the default folder",
       [](SourceDbBuilder& db) {
         db.omit("KBLM/Municipios");
         db.write();
       }},
      {"no Planteles",
       [](SourceDbBuilder& db) {
         db.omit("Planteles");
         db.write();
       }},
      {"Planteles without CTipo",
       [](SourceDbBuilder& db) {
         db.omit("Planteles");
         db.write();
         // Planteles is rewritten with the other columns but without CTipo, so the query's field
         // list cannot be satisfied.
         pxwrite::ParadoxWriter px((db.folder() / "Planteles.DB").string(),
                                   {{"ClaveCorta", 'A', 4}, {"Clave", 'A', 10}, {"CEstado", 'S', 2}, {"CMunicipio", 'S', 2}},
                                   "kelpav7");
         px.append({std::string("PL07"), std::string("14EIC0007"), std::int64_t(14), std::int64_t(120)});
         px.close();
       }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    SourceDbBuilder db;
    fillTwoCampuses(db);
    tc.write(db);
    // Messages from earlier iterations are cleared so the count of one applies to this case alone,
    // and a fresh window is opened each time.
    dialogs.clearMessages();
    TFFiltro& w = open();
    const QString folder = QString::fromStdString(db.folderWithSlash());
    chooseFile(folder + "Planteles.DB");

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].kind, ScriptedDialogs::Kind::Warning);
    // The expected message is obtained from the engine at run time, not written out, so the check
    // follows whatever text the engine gives for this damage.
    const QString message = engineMessage(folder, "KBLM");
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(dialogs.messages()[0].text, warningFor(folder, message));
    EXPECT_FALSE(w.QPLanteles->isActive());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
  }
}

TEST_F(CampusListTest, DefaultBoxIsReadAtLoadingTime) {
  SourceDbBuilder db;
  fillTwoCampuses(db);
  // Municipios goes under OTRA, so a lookup through KBLM fails until Edit2 says OTRA.
  db.defaultFolder("OTRA");
  db.write();
  TFFiltro& w = open();
  const QString folder = QString::fromStdString(db.folderWithSlash());

  chooseFile(planteles(db));  // "KBLM" has no Municipios here
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0].text, warningFor(folder, engineMessage(folder, "KBLM")));

  w.Edit2->setText("OTRA");
  chooseFile(planteles(db));
  // Still one message: the load through OTRA succeeded and added no warning.
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);

  // Changing the box afterwards leaves the loaded list alone.
  w.Edit2->setText("");
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
  // An empty box gives a join from the source folder's root.
  chooseFile(planteles(db));
  EXPECT_TRUE(w.QPLanteles->SQL().value(6).startsWith("Left Join \"\\Municipios\" on (Planteles.CEstado="));
}

TEST_F(CampusListTest, SelectedRowsAreDrawnBoldOnTheTooltipColour) {
  TFFiltro& w = open();
  QStyleOptionViewItem selected;
  selected.state = QStyle::State_Selected | QStyle::State_Enabled;
  selected.backgroundBrush = Qt::white;
  // The option is adjusted in place before painting. For a selected cell, Selected is cleared so
  // the style's own highlight does not cover the tooltip-colour background, and the font is made
  // bold with black text.
  w.DBGrid1DrawColumnCell(selected, 0);
  EXPECT_FALSE(selected.state & QStyle::State_Selected);
  EXPECT_EQ(selected.backgroundBrush.color(), w.palette().color(QPalette::ToolTipBase));
  EXPECT_TRUE(selected.font.bold());
  EXPECT_EQ(selected.palette.color(QPalette::Text), QColor(Qt::black));

  QStyleOptionViewItem plain;
  plain.state = QStyle::State_Enabled;
  plain.backgroundBrush = Qt::white;
  // An unselected cell keeps the background and font it came with.
  w.DBGrid1DrawColumnCell(plain, 1);
  EXPECT_EQ(plain.backgroundBrush.color(), QColor(Qt::white));
  EXPECT_FALSE(plain.font.bold());
}

TEST_F(CampusListTest, GridPaintsTheSelectedRowInTheTooltipColour) {
  SourceDbBuilder db;
  fillTwoCampuses(db);
  db.write();
  TFFiltro& w = open();
  QPalette p = w.palette();
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));  // unmistakable
  w.setPalette(p);
  chooseFile(planteles(db));
  // The window must be shown so the viewport is laid out and painted before it is grabbed.
  w.show();
  const QImage image = w.DBGrid1->viewport()->grab().toImage();
  const QRect row0 = w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 1));
  const QRect row1 = w.DBGrid1->visualRect(w.DBGrid1->model()->index(1, 1));
  // A point near the cell's right end, clear of the text.
  EXPECT_EQ(image.pixelColor(row0.right() - 3, row0.center().y()), QColor(255, 255, 0));
  // Only row 0 is current after loading, so row 1 must not carry the tooltip colour.
  EXPECT_NE(image.pixelColor(row1.right() - 3, row1.center().y()), QColor(255, 255, 0));
}
