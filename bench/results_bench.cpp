// The results window on a large campus, timed as a user meets it:
//   results_bench SOURCE_DIR CAMPUS [PASSWORD]
// From "Filtrar" (the query run and the Alumnos view filled) cold and warm,
// one filter-row change, "Resumir", "Guardar vista" of the Alumnos view as
// XLSX and as text (through the save dialog, as a user saves), and the
// process's peak memory.
// Generate a campus with: tabulex-demo --out DIR --enrolments 1000000
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "FilterText.h"
#include "FormatSettings.h"
#include "GridView.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TFBase.h"

using namespace tabulex;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timeMs(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

long peakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: results_bench CARPETA_ORIGEN PLANTEL [CONTRASEÑA]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  const QString campus = QString::fromLocal8Bit(argv[2]);
  const QString password = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("kelpav7");
  const int runs = 5;

  ScriptedDialogs dialogs;
  dialogs.install();
  data::Session session;
  session.setSessionName(QStringLiteral("MiSesion"));
  session.setActive(true);
  session.AddPassword(password);

  filter::FilterCriteria criteria;
  criteria.desde = QDate(2000, 1, 1);
  criteria.hasta = QDate(2030, 12, 31);
  criteria.inscritos = criteria.acreditados = criteria.atendidos = true;
  criteria.estados = {"APARTADO", "ACTIVO", "TERMINADO"};
  criteria.alumnos = {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"};
  criteria.plantel = campus;
  const filter::FilterText text = filter::buildFilterText(criteria);

  std::vector<double> filtrar, filterChange, resumir;
  std::vector<std::pair<QString, double>> saves;
  QTemporaryDir saveDir;
  double cold = 0;
  int rows = 0;
  for (int run = 0; run <= runs; ++run) {
    TFBase window(nullptr);
    window.QAlumnos().setSessionName(QStringLiteral("MiSesion"));
    window.QAlumnos().setDatabaseName(folder);
    window.Memo1()->setPlainText(text.sql.join(QLatin1Char('\n')));
    window.show();
    GridView* view = window.cxGrid1DBTableView1();
    const double ms = timeMs([&] {
      window.SpeedButton4Click();
      rows = view->visibleRowCount();
      QApplication::processEvents();
    });
    if (run == 0) {
      cold = ms;
      continue;  // the first run reads the tables; the rest find them cached
    }
    filtrar.push_back(ms);
    const int status = view->columnCount() > 1 ? 1 : 0;
    filterChange.push_back(timeMs([&] {
      view->setColumnFilter(status, QStringLiteral("BAJA"));
      QApplication::processEvents();
    }));
    view->clearFilters();
    dialogs.clearMessages();
    resumir.push_back(timeMs([&] {
      window.SpeedButton3Click();
      QApplication::processEvents();
    }));
    if (run != runs) continue;
    window.PageControl1()->setCurrentIndex(TFBase::PgAlumnos);
    for (const auto& [type, extension] : {std::pair{5, "xlsx"}, std::pair{4, "txt"}}) {
      dialogs.queueSave(ScriptedDialogs::SaveScript{true, saveDir.path(), QString(), {type}});
      const double ms = timeMs([&] { window.Guardarvista1Click(); });
      const QFileInfo file(saveDir.filePath(QStringLiteral("todo.") + QLatin1String(extension)));
      saves.push_back({QStringLiteral("%1 (%2 MB)").arg(QLatin1String(extension)).arg(file.size() / 1e6, 0, 'f', 1), ms});
    }
  }
  std::printf("campus %s: %d records\n", qPrintable(campus), rows);
  std::printf("Filtrar to filled Alumnos view, cold (first read): %.0f ms\n", cold);
  std::printf("Filtrar to filled Alumnos view, warm, median of %d: %.0f ms\n", runs, median(filtrar));
  std::printf("one filter-row change (Status = BAJA), median of %d: %.0f ms\n", runs, median(filterChange));
  std::printf("Resumir, median of %d: %.0f ms\n", runs, median(resumir));
  for (const auto& [what, ms] : saves) std::printf("Guardar vista of Alumnos as %s: %.0f ms\n", qPrintable(what), ms);
  std::printf("peak memory: %ld MB\n", peakMb());
  return 0;
}
