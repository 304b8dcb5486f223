// Opening the print preview of a small and of a huge grid: the time from the
// print call to the first pages painted on screen, and the memory the open
// preview holds beyond what the program held before. Prints medians of
// several runs.
//   preview_bench [runs] [rows...]   (QT_QPA_PLATFORM=offscreen for a headless run)
// Memory is taken at the first open of each size in the process (after a
// warm-up on a tiny grid), before freed memory can be reused; run one size
// per process for a clean figure.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Dataset.h"
#include "GridContent.h"
#include "GridReportLink.h"
#include "PageView.h"
#include "PreviewWindow.h"
#include "ReportPages.h"

using namespace tabulex;

namespace {

// 18 columns like the Alumnos view; cells are made when read, so the data
// itself costs nothing and the figures are the preview's own.
class WideTable : public Dataset {
 public:
  explicit WideTable(int rows) : rows_(rows) {}
  bool isActive() const override { return true; }
  int fieldCount() const override { return 18; }
  FieldDef field(int i) const override { return {QStringLiteral("Campo%1").arg(i + 1), FieldType::Text, 20}; }
  int rowCount() const override { return rows_; }
  bool isNull(int, int) const override { return false; }
  QVariant value(int row, int field) const override { return QStringLiteral("R%1C%2").arg(row + 1).arg(field + 1); }

 private:
  int rows_;
};

long rssKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  double ms;
  double mb;
  int pages;
};

Figures openOnce(const WideTable& table) {
  GridReportLink link(QStringLiteral("bench"));
  link.PrinterPage.DMPaper = PrinterPage::kLetter;
  link.PrinterPage.Orientation = poLandscape;
  link.PrinterPage.Margins = {12700, 30000, 12700, 12700};
  link.PrinterPage.PageFooter = {"[Date & Time Printed]", "Orvane-Tabulex 1.01", "[Page #]/[Total Pages]"};
  link.ReportTitle.Text = QStringLiteral("Alumnos Inscritos en 01/09/2015-31/12/2015");
  // What the grid hands over: its columns and the rows it shows.
  link.Component = [&table] {
    GridContent grid;
    grid.dataset = &table;
    for (int f = 0; f < table.fieldCount(); ++f) grid.columns.push_back({table.field(f).name, f, FieldType::Text, 70});
    grid.rows.resize(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r) grid.rows[r] = r;
    return grid;
  };
  QPrinter printer(QPrinter::HighResolution);
  const long before = rssKb();
  QElapsedTimer timer;
  timer.start();
  PreviewWindow preview(link, printer);
  preview.resize(1100, 820);
  preview.show();
  preview.view()->viewport()->repaint();  // the pages on screen, painted
  QApplication::processEvents();
  const double ms = timer.nsecsElapsed() / 1e6;
  const long after = rssKb();
  return {ms, (after - before) / 1024.0, preview.pages().pageCount()};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(atoi(argv[i]));
  if (sizes.empty()) sizes = {100, 1000000};
  openOnce(WideTable(10));  // fonts and caches of the first use
  for (const int rows : sizes) {
    const WideTable table(rows);
    const Figures first = openOnce(table);
    std::vector<double> ms{first.ms};
    for (int i = 1; i < runs; ++i) ms.push_back(openOnce(table).ms);
    std::printf("%8d rows, %6d pages: open preview median %.1f ms (%d runs), memory held while open %.1f MB\n", rows,
                first.pages, median(ms), runs, first.mb);
  }
  return 0;
}
