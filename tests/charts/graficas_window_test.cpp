// The "Gráficas" page of the results window, driven as a user drives it:
// the hint before "Resumir", the drop-down, Ctrl+C, "Guardar vista" and
// "Imprimir" from the tool bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QPlainTextEdit>

#include "CampusFixture.h"
#include "ChartFixture.h"
#include "ChartLayout.h"
#include "ChartModelBuilder.h"
#include "FilterText.h"
#include "ChartView.h"
#include "GraficasPage.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

using namespace tabulex;

namespace {

const QString kCaption = QStringLiteral("Inscritos en 01/09/2015-31/12/2015");

QString studentSql() {
  filter::FilterCriteria criteria;
  criteria.inscritos = false;
  criteria.desde = criteria.hasta = QDate(2015, 9, 1);
  criteria.plantel = QStringLiteral("PL07");
  return filter::buildFilterText(criteria).sql.join(QLatin1Char('\n'));
}

QStringList textsOf(const ChartView* view, ChartItem::Role role) {
  QStringList out;
  for (const ChartItem* item : view->scene().itemsOf(role)) out << item->text;
  return out;
}

class GraficasWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setApplicationName(QStringLiteral("Tabulex"));
    dialogs.install();
    windowtest::buildCampus(db);
    window = windowtest::resultsWindowOver(session, db);
    window->setWindowTitle(kCaption);
    window->Memo1()->setPlainText(studentSql());
    window->SpeedButton4Click();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { Dialogs::setInstance(nullptr); }

  void resumir() {
    QTest::mouseClick(window->SpeedButton3(), Qt::LeftButton);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last().text, "Terminó el proceso de resumen.");
  }
  GraficasPage* page() const { return window->Graficas(); }

  testsupport::SourceDbBuilder db;
  ScriptedDialogs dialogs;
  data::Session session;
  std::unique_ptr<TFBase> window;
};

TEST_F(GraficasWindowTest, TheHintUntilResumirThenTheChosenChart) {
  QTabWidget* pages = window->PageControl1();
  EXPECT_EQ(pages->tabText(TFBase::PgCodigo), "Codigo") << "the pages before it keep their positions";
  EXPECT_EQ(pages->tabText(TFBase::PgEdadEscolaridad), "Edad y Escolaridad");
  EXPECT_EQ(pages->tabText(TFBase::PgGraficas), "Gráficas");
  pages->setCurrentIndex(TFBase::PgGraficas);
  EXPECT_EQ(window->pagePosition(), 6);
  EXPECT_TRUE(page()->showsHint());
  EXPECT_EQ(page()->hintLabel()->text(), "Pulse Resumir para ver las gráficas.");
  EXPECT_FALSE(window->ToolButton1()->isEnabled());
  EXPECT_FALSE(window->ToolButton3()->isEnabled());

  resumir();
  EXPECT_EQ(window->pagePosition(), TFBase::PgAlumnos) << "Resumir brings Alumnos to the front";
  pages->setCurrentIndex(TFBase::PgGraficas);
  ASSERT_FALSE(page()->showsHint());
  EXPECT_TRUE(window->ToolButton1()->isEnabled());
  EXPECT_TRUE(window->ToolButton3()->isEnabled());
  ChartView* view = page()->chartView();
  ASSERT_TRUE(view->hasChart());
  ASSERT_TRUE(view->isVisible());
  EXPECT_EQ(textsOf(view, ChartItem::Title), (QStringList{"Alumnos por tipo de servicio", "Servicios " + kCaption}));
  EXPECT_EQ(textsOf(view, ChartItem::CategoryLabel),
            ChartModelBuilder::alumnosPorServicio(*window->TablaServicios()).categories);
  // Drawn at the widget's own size: the first bar in its fill on screen.
  EXPECT_EQ(view->scene().size, QSizeF(view->size()));
  const ChartItem* bar = view->scene().itemsOf(ChartItem::Bar).at(0);
  const QImage shown = view->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(QPointF(bar->rect.left() + 3, bar->rect.center().y()).toPoint())), bar->fill);
  // A larger window lays the chart out again at the new size.
  const QSize before = view->size();
  window->resize(window->size() + QSize(200, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->size() != before; }, 5000));
  EXPECT_EQ(view->scene().size, QSizeF(view->size()));

  // The drop-down with the keyboard: the second chart.
  page()->ComboGraficas()->setFocus();
  QTest::keyClick(page()->ComboGraficas(), Qt::Key_Down);
  EXPECT_EQ(page()->currentKind(), ChartKind::PiramideEdades);
  EXPECT_EQ(textsOf(view, ChartItem::Title).value(0), "Pirámide de edades");
  EXPECT_EQ(textsOf(view, ChartItem::CategoryLabel), (QStringList{"<14", "15-18", "19-24", "25-34", "35>"}));
  EXPECT_EQ(textsOf(view, ChartItem::LegendText), (QStringList{"Hombres", "Mujeres"}));
  EXPECT_TRUE(page()->chartView()->accessibleDescription().startsWith("Pirámide de edades. Hombres ("));
}

TEST_F(GraficasWindowTest, CopySaveAndPrintTheChartShown) {
  resumir();
  window->PageControl1()->setCurrentIndex(TFBase::PgGraficas);
  page()->ComboGraficas()->setCurrentIndex(static_cast<int>(ChartKind::EscolaridadPorSexo));

  QGuiApplication::clipboard()->clear();
  page()->chartView()->setFocus();
  QTest::keyClick(page()->chartView(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), QSize(1100, 700));

  // "Guardar vista" from the save button's menu, type SVG picked in the dialog.
  QTemporaryDir dir;
  dialogs.queueSave({true, dir.path(), QStringLiteral("escolaridad"), {2}});
  QMenu* menu = window->PopupMenu_guardar();
  menu->actions().at(0)->trigger();
  ASSERT_EQ(dialogs.saveRequests().size(), 1);
  EXPECT_EQ(dialogs.saveRequests()[0].filter, "Imagen PNG|*.png|Dibujo SVG|*.svg|Documento PDF|*.pdf");
  QFile svg(dir.filePath("escolaridad.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << "saved with the chosen type's extension";
  EXPECT_TRUE(svg.readAll().contains("Posgrado"));

  // "Imprimir": the options dialog ("Vertical", "Oficio"), then the preview.
  dialogs.queueExecModal([](QDialog* d) {
    d->findChild<QWidget*>("RGOri")->findChildren<QAbstractButton*>().at(1)->click();
    d->findChild<QWidget*>("RGTam")->findChildren<QAbstractButton*>().at(1)->click();
    return QDialog::Accepted;
  });
  QTest::mouseClick(window->ToolButton3(), Qt::LeftButton);
  EXPECT_EQ(dialogs.modalTitles(), (QStringList{"Pre impresion Vista"}));
  ASSERT_EQ(dialogs.previews().size(), 1);
  const QString pdf = dialogs.previews()[0].outputFile;
  EXPECT_TRUE(charttest::runTool("pdfinfo", {pdf}).contains("612 x 1008")) << "portrait Legal";
  const QString text = charttest::runTool("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Edad y escolaridad " + kCaption)) << text.toStdString();
  EXPECT_TRUE(text.contains("Escolaridad por sexo"));
  EXPECT_TRUE(text.contains("Orvane-Tabulex 1.01"));
  EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

}  // namespace
