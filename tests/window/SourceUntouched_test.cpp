// The program only reads the source database: a whole road (choose the
// folder, "Filtrar", "Resumir", save every grid in every type, "Filtrar <SQL>"
// again) leaves every file of the source folder as it was, to the byte and
// the modification time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "../export/FolderSnapshot.h"
#include "CampusFixture.h"
#include "FormatSettings.h"
#include "ScriptedDialogs.h"
#include "TFBase.h"
#include "TFFiltro.h"

namespace tabulex::windowtest {
namespace {

TEST(SourceUntouched, AWholeWindowRoadLeavesTheSourceFolderAsItWas) {
  QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
  FormatSettings::setDateSeparator(QLatin1Char('/'));
  ScriptedDialogs dialogs;
  dialogs.install();
  testsupport::SourceDbBuilder db;
  buildCampus(db);
  QTemporaryDir programDir, outDir;
  const QString source = QString::fromStdString(db.folder().string());
  const testing::FolderSnapshot before = testing::snapshotOf(source);
  ASSERT_GT(before.size(), 5);

  TFFiltro filter(TFFiltro::Startup{programDir.path() + QLatin1Char('/'), "kelpav7"});
  dialogs.queueOpenFileName(QString::fromStdString((db.folder() / "Planteles.DB").string()));
  filter.Button1->click();
  filter.DateTimePicker1->setDate(QDate(2015, 9, 1));
  filter.DateTimePicker2->setDate(QDate(2015, 12, 31));

  int saved = 0;
  dialogs.queueExecModal([&](QDialog* dialog) {
    QPointer<TFBase> results = qobject_cast<TFBase*>(dialog);
    EXPECT_TRUE(results);
    if (!results) return 0;
    results->SpeedButton3()->click();  // Resumir
    for (const int page : {TFBase::PgAlumnos, TFBase::PgAutorizaciones, TFBase::PgServicios, TFBase::PgEdadEscolaridad}) {
      results->PageControl1()->setCurrentIndex(page);
      for (int type = 1; type <= 5; ++type) {
        dialogs.queueSave(ScriptedDialogs::SaveScript{true, outDir.path(), QStringLiteral("p%1").arg(page), {type}});
        results->Guardarvista1Click();
        ++saved;
      }
    }
    return int(QDialog::Accepted);
  });
  filter.Button2->click();
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
  EXPECT_EQ(saved, 20);
  // Four pages, five types, and an .xsl beside each XML file.
  EXPECT_EQ(QDir(outDir.path()).entryList(QDir::Files).size(), 24);
  EXPECT_EQ(testing::snapshotOf(source), before);
}

}  // namespace
}  // namespace tabulex::windowtest
