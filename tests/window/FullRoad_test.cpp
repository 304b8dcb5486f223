// The road a user walks: pick the source folder, choose a campus and dates,
// "Filtrar", "Resumir" in the results window, save the Servicios grid as XLS,
// print it, close. Each file is read back by an independent reader.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "CampusFixture.h"
#include "FormatSettings.h"
#include "GridView.h"
#include "MemTable.h"
#include "ScriptedDialogs.h"
#include "TFBase.h"
#include "TFFiltro.h"

namespace tabulex::windowtest {
namespace {

QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

class FullRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
    FormatSettings::setDateSeparator(QLatin1Char('/'));
    dialogs.install();
    buildCampus(db);
    filter = std::make_unique<TFFiltro>(TFFiltro::Startup{programDir.path() + QLatin1Char('/'), "kelpav7"});
    dialogs.queueOpenFileName(QString::fromStdString((db.folder() / "Planteles.DB").string()));
    filter->Button1->click();
    filter->DateTimePicker1->setDate(QDate(2015, 9, 1));
    filter->DateTimePicker2->setDate(QDate(2015, 12, 31));
  }

  testsupport::SourceDbBuilder db;
  ScriptedDialogs dialogs;
  QTemporaryDir programDir;
  QTemporaryDir outDir;
  std::unique_ptr<TFFiltro> filter;
};

TEST_F(FullRoadTest, FilterSummariseSaveAndPrintTheServicesGrid) {
  QPointer<TFBase> results;
  dialogs.queueExecModal([&](QDialog* dialog) {
    results = qobject_cast<TFBase*>(dialog);
    EXPECT_TRUE(results);
    if (!results) return 0;
    EXPECT_EQ(results->windowTitle(), "Inscritos en 01/09/2015-31/12/2015");
    // A1 twice, A2 once; the cancelled A3 is out.
    EXPECT_EQ(results->cxGrid1DBTableView1()->visibleRowCount(), 3);

    results->SpeedButton3()->click();
    EXPECT_EQ(dialogs.messages().last().text, "Terminó el proceso de resumen.");

    results->PageControl1()->setCurrentIndex(TFBase::PgServicios);
    dialogs.queueSave(ScriptedDialogs::SaveScript{true, outDir.path(), QString(), {}});
    results->Guardarvista1Click();

    // Print options confirmed unchanged: landscape Letter.
    dialogs.queueExecModal([](QDialog*) { return int(QDialog::Accepted); });
    results->Imprimir1Click();
    return int(QDialog::Accepted);
  });
  filter->Button2->click();

  EXPECT_TRUE(results.isNull()) << "the results window is destroyed when closed";
  EXPECT_EQ(dialogs.pendingAnswers(), 0);

  const QString xls = outDir.filePath(QStringLiteral("todo.xls"));
  ASSERT_TRUE(QFile::exists(xls));
  const QString sheet = runTool(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, xlrd\n"
                                                "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                "h = s.row_values(0)\n"
                                                "for r in range(1, s.nrows):\n"
                                                "  v = s.row_values(r)\n"
                                                "  if v[h.index('CCurso')]:\n"
                                                "    print(v[h.index('Servicio')], v[h.index('CCurso')], int(v[h.index('Grupos')]),"
                                                " int(v[h.index('NAlumnos')]), v[h.index('Hombres')], v[h.index('Mujeres')])\n"),
                                 xls});
  EXPECT_EQ(sheet, "TRADICIONAL XCCO12 1 2 1.0 1.0\nROCBOEBC EBC001 1 1  1.0\n");

  ASSERT_EQ(dialogs.previews().size(), 1);
  const QString pdf = dialogs.previews().first().outputFile;
  const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QStringLiteral("792 x 612"))) << info.toStdString();
  const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Servicios Inscritos en 01/09/2015-31/12/2015"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Orvane-Tabulex 1.01")));
  EXPECT_TRUE(text.contains(QStringLiteral("XCCO12")));
}

TEST_F(FullRoadTest, AFailingFirstRunIsReportedAndTheWindowNeverShows) {
  QDir(QString::fromStdString((db.folder() / "PL07").string())).remove(QStringLiteral("Cursos.DB"));
  filter->Button2->click();
  EXPECT_TRUE(dialogs.modalTitles().isEmpty());
  ASSERT_FALSE(dialogs.messages().isEmpty());
  EXPECT_EQ(dialogs.messages().last().kind, ScriptedDialogs::Kind::Error);
  EXPECT_TRUE(dialogs.messages().last().text.contains(QStringLiteral("Cursos"))) << dialogs.messages().last().text.toStdString();
  // The filter window stays usable: once the table is back, Filtrar works.
  db.write();
  dialogs.queueExecModal([](QDialog*) { return 0; });
  filter->Button2->click();
  EXPECT_EQ(dialogs.modalTitles(), QStringList{"Inscritos en 01/09/2015-31/12/2015"});
}

}  // namespace
}  // namespace tabulex::windowtest
