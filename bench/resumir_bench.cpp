// "Resumir" in the results window on a large campus, in process CPU time
// (steadier than the wall clock on a shared machine):
//   resumir_bench SOURCE_DIR CAMPUS [PASSWORD]
// One "Filtrar", then nine summary runs from the "Gráficas" page (the run
// brings "Alumnos" to the front, as a user meets it); prints each run and
// the median. Generate a campus with: tabulex-demo --out DIR --enrolments 1000000
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "CpuClock.h"
#include "FilterText.h"
#include "FormatSettings.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

using namespace tabulex;

namespace {

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: resumir_bench CARPETA_ORIGEN PLANTEL [CONTRASEÑA]\n");
    return 2;
  }
  ScriptedDialogs dialogs;
  dialogs.install();
  data::Session session;
  session.setSessionName(QStringLiteral("MiSesion"));
  session.setActive(true);
  session.AddPassword(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("kelpav7"));

  filter::FilterCriteria criteria;
  criteria.desde = QDate(2000, 1, 1);
  criteria.hasta = QDate(2030, 12, 31);
  criteria.inscritos = criteria.acreditados = criteria.atendidos = true;
  criteria.estados = {"APARTADO", "ACTIVO", "TERMINADO"};
  criteria.alumnos = {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"};
  criteria.plantel = QString::fromLocal8Bit(argv[2]);

  TFBase window(nullptr);
  window.QAlumnos().setSessionName(QStringLiteral("MiSesion"));
  window.QAlumnos().setDatabaseName(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/'));
  window.Memo1()->setPlainText(filter::buildFilterText(criteria).sql.join(QLatin1Char('\n')));
  window.show();
  window.SpeedButton4Click();
  QApplication::processEvents();

  std::vector<double> runs;
  for (int run = 0; run < 9; ++run) {
    // The last page of the window: "Gráficas" where there is one.
    window.PageControl1()->setCurrentIndex(window.PageControl1()->count() - 1);
    QApplication::processEvents();
    dialogs.clearMessages();
    const double start = cpuMs();
    window.SpeedButton3Click();
    QApplication::processEvents();
    runs.push_back(cpuMs() - start);
    std::printf("Resumir %d: %.0f ms CPU\n", run + 1, runs.back());
  }
  std::sort(runs.begin(), runs.end());
  std::printf("Resumir, median of %zu: %.0f ms CPU\n", runs.size(), runs[runs.size() / 2]);
  return 0;
}
