// GridView over a synthetic 1,000,000-row, 18-column data set (values are
// computed, nothing is stored per row): attach + show, filter-row changes
// (a typed beginning, a wildcard, a number range, a date comparison, ticked
// values), the filter drop-down (its values, and the check list opened over
// 200 and over ~100,000 values), sorting, select-all, and scrolling from top
// to bottom. Prints the median of 5 runs of each (offscreen unless
// QT_QPA_PLATFORM says otherwise).
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "Dataset.h"
#include "FilterCombo.h"
#include "FilterHeader.h"
#include "FilterValueList.h"
#include "GridView.h"

using namespace tabulex;

namespace {

constexpr int kRows = 1000000;
constexpr int kFields = 18;

// Field f of row r is a function of (r, f): texts from small dictionaries
// (as the engine's dictionary-encoded columns are), integers, floats, dates.
class SyntheticDataset : public Dataset {
 public:
  SyntheticDataset() {
    for (int i = 0; i < 200; ++i) words_ << QStringLiteral("Valor %1").arg(i, 3, 10, QLatin1Char('0'));
    for (int f = 0; f < kFields; ++f) {
      const FieldType type = f % 4 == 0 ? FieldType::Integer : f % 4 == 2 ? FieldType::Float : f % 6 == 5 ? FieldType::Date : FieldType::Text;
      fields_.push_back({QStringLiteral("Campo%1").arg(f), type, type == FieldType::Text ? 40 : 0});
    }
  }
  bool isActive() const override { return true; }
  int fieldCount() const override { return kFields; }
  FieldDef field(int i) const override { return fields_[static_cast<size_t>(i)]; }
  int rowCount() const override { return kRows; }
  bool isNull(int r, int f) const override { return (r + f) % 97 == 0; }
  QVariant value(int r, int f) const override {
    if (isNull(r, f)) return QVariant();
    const quint32 h = static_cast<quint32>(r) * 2654435761u + static_cast<quint32>(f) * 40503u;
    switch (fields_[static_cast<size_t>(f)].type) {
      case FieldType::Integer: return QVariant::fromValue<qint64>(h % 100);
      case FieldType::Float: return (h % 100000) / 100.0;
      case FieldType::Date: return QDate(2015, 1, 1).addDays(h % 730);
      default: return words_[static_cast<qsizetype>((h >> 8) % (f + 2 < 10 ? f + 2 : 200))];
    }
  }

 private:
  std::vector<FieldDef> fields_;
  QStringList words_;
};

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall time of f; its CPU time is added to *cpu when given (on a shared,
// busy machine the CPU figure is the steadier one).
double ms(const std::function<void()>& f, std::vector<double>* cpu = nullptr) {
  QElapsedTimer t;
  const double c0 = cpuMs();
  t.start();
  f();
  const double wall = t.nsecsElapsed() / 1e6;
  if (cpu) cpu->push_back(cpuMs() - c0);
  return wall;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void settle() { QApplication::processEvents(); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SyntheticDataset data;
  std::vector<double> attach, filter, unfilter, dropDown, sortInt, sortText, selectAll, scrollTotal, scrollWorst;
  std::vector<double> cAttach, cFilter, cUnfilter, cDropDown, cSortInt, cSortText, cSelectAll, cScroll;
  std::vector<double> wild, range, date, ticked, listSmall, listLarge;
  std::vector<double> cWild, cRange, cDate, cTicked, cListSmall, cListLarge;
  int wildRows = 0, rangeRows = 0, dateRows = 0, tickedRows = 0, largeValues = 0;
  int filtered = 0;
  for (int run = 0; run < 5; ++run) {
    auto view = std::make_unique<GridView>();
    view->resize(1200, 700);
    attach.push_back(ms([&] {
      view->setDataset(&data);
      view->addColumnsForAllFields();
      view->show();
      settle();
      view->tableView()->viewport()->repaint();
    }, &cAttach));
    filter.push_back(ms([&] {
      view->setColumnFilter(1, "Valor 001");  // a text column with 3 values
      settle();
    }, &cFilter));
    filtered = view->visibleRowCount();
    dropDown.push_back(ms([&] { view->filterValues(5); }, &cDropDown));
    unfilter.push_back(ms([&] {
      view->setColumnFilter(1, QString());
      settle();
    }, &cUnfilter));
    wild.push_back(ms([&] {
      view->setColumnFilter(9, "%lor 05%");  // 10 of the column's 200 texts
      settle();
    }, &cWild));
    wildRows = view->visibleRowCount();
    view->clearFilters();
    range.push_back(ms([&] {
      view->setColumnFilter(4, "10..19");  // integers 0..99
      settle();
    }, &cRange));
    rangeRows = view->visibleRowCount();
    view->clearFilters();
    date.push_back(ms([&] {
      view->setColumnFilter(5, ">=01/07/2016");
      settle();
    }, &cDate));
    dateRows = view->visibleRowCount();
    view->clearFilters();
    ticked.push_back(ms([&] {
      view->setColumnFilterValues(9, {"Valor 001", "Valor 050", "Valor 199"}, true);
      settle();
    }, &cTicked));
    tickedRows = view->visibleRowCount();
    view->clearFilters();
    FilterCombo* small = view->filterHeader()->editor(9);
    listSmall.push_back(ms([&] {
      small->showPopup();
      settle();
    }, &cListSmall));
    small->hidePopup();
    FilterCombo* large = view->filterHeader()->editor(2);  // floats: ~100,000 distinct values
    listLarge.push_back(ms([&] {
      large->showPopup();
      settle();
    }, &cListLarge));
    largeValues = large->valueList() ? large->valueList()->list()->model()->rowCount() : 0;
    large->hidePopup();
    sortInt.push_back(ms([&] {
      view->sortByColumn(4, Qt::AscendingOrder);
      settle();
    }, &cSortInt));
    sortText.push_back(ms([&] {
      view->sortByColumn(7, Qt::DescendingOrder);
      settle();
    }, &cSortText));
    selectAll.push_back(ms([&] {
      view->selectAllRows();
      view->selectedViewRows();
      settle();
    }, &cSelectAll));
    QScrollBar* bar = view->tableView()->verticalScrollBar();
    double worst = 0;
    scrollTotal.push_back(ms([&] {
      const int steps = 100;
      for (int i = 0; i <= steps; ++i) {
        worst = std::max(worst, ms([&] {
                           bar->setValue(static_cast<int>(static_cast<qint64>(bar->maximum()) * i / steps));
                           view->tableView()->viewport()->repaint();
                         }));
      }
    }, &cScroll));
    scrollWorst.push_back(worst);
  }
  QFile loadFile("/proc/loadavg");
  const QByteArray load = loadFile.open(QIODevice::ReadOnly) ? loadFile.readLine().trimmed() : QByteArray("?");
  std::printf("grid: %d rows x %d columns, medians of 5, ms wall / ms CPU; load average at the end: %s\n", kRows, kFields, load.constData());
  auto line = [](const char* what, const std::vector<double>& wall, const std::vector<double>& cpu) {
    std::printf("  %-34s %8.1f / %8.1f\n", what, median(wall), median(cpu));
  };
  line("attach + show", attach, cAttach);
  std::printf("  (filter passes %d rows)\n", filtered);
  line("filter row change + repaint", filter, cFilter);
  line("filter drop-down values", dropDown, cDropDown);
  line("filter cleared + repaint", unfilter, cUnfilter);
  std::printf("  (wildcard passes %d rows, range %d, date %d, ticked values %d)\n", wildRows, rangeRows, dateRows, tickedRows);
  line("filter: wildcard %lor 05%", wild, cWild);
  line("filter: number range 10..19", range, cRange);
  line("filter: date >=01/07/2016", date, cDate);
  line("filter: 3 ticked values + blanks", ticked, cTicked);
  line("check list opened, 200 values", listSmall, cListSmall);
  std::printf("  (large check list: %d entries)\n", largeValues);
  line("check list opened, large column", listLarge, cListLarge);
  line("sort, integer column + repaint", sortInt, cSortInt);
  line("sort, text column + repaint", sortText, cSortText);
  line("select all + read selection", selectAll, cSelectAll);
  line("scroll top to bottom, 101 repaints", scrollTotal, cScroll);
  std::printf("  worst single scroll step (wall)     %8.1f\n", median(scrollWorst));
  return 0;
}
