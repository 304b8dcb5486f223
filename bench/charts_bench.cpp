// The "Resultados por autorización" chart of a campus with 20,000
// authorizations: the chart data (the 25 largest sorted out), the chart laid
// out as shapes, the picture a copy or a print draws, and its SVG. Prints the median of
// eleven runs of each, in milliseconds of process CPU time.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "CpuClock.h"
#include "ChartLayout.h"
#include "ChartModelBuilder.h"
#include "ChartPicture.h"
#include "MemTable.h"
#include "SummaryTables.h"

using namespace tabulex;

namespace {

double medianMs(const std::function<void()>& f) {
  std::vector<double> runs;
  for (int i = 0; i < 11; ++i) {
    const double start = cpuMs();
    f();
    runs.push_back(cpuMs() - start);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  constexpr int kAutorizaciones = 20000;
  const std::unique_ptr<MemTable> table(SummaryTables::createTablaAutorizaciones(nullptr));
  for (int i = 0; i < kAutorizaciones; ++i) {
    table->Append();
    table->FieldByName("Autorizacion").SetAsString(QStringLiteral("%1").arg(1501000000 + i));
    const int students = 10 + (i * 7919) % 60;
    table->FieldByName("Nalumnos").SetAsInteger(students);
    table->FieldByName("acreditados").SetAsInteger(students * 6 / 10);
    table->FieldByName("NoAcreditados").SetAsInteger(students / 10);
    table->FieldByName("Baja").SetAsInteger(students / 5);
    table->FieldByName("EnCurso").SetAsInteger(students - students * 6 / 10 - students / 10 - students / 5);
    table->Post();
  }
  ChartModel model;
  const double data = medianMs([&] { model = ChartModelBuilder::resultadosPorAutorizacion(*table); });
  const double chart = medianMs([&] { ChartLayout::build(model, QStringLiteral("Autorizaciones X"), QSizeF(1000, 636)); });
  const double picture = medianMs([&] { ChartPicture(model, QStringLiteral("Autorizaciones X")).image(); });
  const double svg = medianMs([&] { ChartPicture(model, QStringLiteral("Autorizaciones X")).svg(); });
  std::printf("%d authorizations, %d shown\n", kAutorizaciones, static_cast<int>(model.categories.size()));
  std::printf("chart data (top 25 sorted out), median of 11: %.1f ms\n", data);
  std::printf("chart laid out, median of 11: %.1f ms\n", chart);
  std::printf("picture drawn (1100 x 700, as copied), median of 11: %.1f ms\n", picture);
  std::printf("SVG written (1100 x 700), median of 11: %.1f ms\n", svg);
  return 0;
}
