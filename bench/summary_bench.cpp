// Summary run ("Resumir") over a campus-sized student query: 1,000,000
// student-course records of 20,000 authorizations, columnar and
// dictionary-encoded as the engine's result is. Prints the time of each run
// and the median of five.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <random>
#include <vector>

#include "CpuClock.h"
#include "Dataset.h"
#include "MemTable.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "WorkSheetEdadEscolaridad.h"

using namespace tabulex;

namespace {

constexpr int kRecords = 1000000;
constexpr int kAuthorizations = 20000;
constexpr int kCourses = 800;

// The 18 columns of the student query; text cells are codes into a
// dictionary, like the engine's result set.
class CampusQuery : public Dataset {
 public:
  CampusQuery() {
    const char* names[] = {"registroAlumno", "Status", "CEscolaridad", "Autorizacion", "fnacimiento", "Edad",
                           "Sexo", "CCurso", "Finicio", "FFin", "TipoCurso", "beca", "NHoras", "Curso",
                           "Especialidad", "ClaveEspecialidad", "Area", "plantel"};
    const FieldType types[] = {FieldType::Integer, FieldType::Text, FieldType::Text, FieldType::Text,
                               FieldType::Date, FieldType::Float, FieldType::Text, FieldType::Text,
                               FieldType::Date, FieldType::Date, FieldType::SmallInt, FieldType::Text,
                               FieldType::Float, FieldType::Text, FieldType::Text, FieldType::Text,
                               FieldType::Text, FieldType::Text};
    for (int i = 0; i < 18; ++i) fields_.push_back({QString::fromLatin1(names[i]), types[i], types[i] == FieldType::Text ? 40 : 0});
    dict_.resize(18);
    codes_.resize(18);

    std::mt19937 rng(7);
    auto uniform = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (const char* s : {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"}) dict_[1].push_back(QString::fromLatin1(s));
    for (int i = 0; i <= 9; ++i) dict_[2].push_back(QString::number(i));
    for (int a = 0; a < kAuthorizations; ++a) dict_[3].push_back(QStringLiteral("PL07%1").arg(a, 6, 10, QLatin1Char('0')));
    for (const char* s : {"M", "F", "m", "f"}) dict_[6].push_back(QString::fromLatin1(s));
    const char* prefixes[] = {"XCCO", "EBC", "ROC", "CAE"};
    for (int c = 0; c < kCourses; ++c) {
      dict_[7].push_back(QStringLiteral("%1%2").arg(QLatin1String(prefixes[c % 4])).arg(c));
      dict_[13].push_back(QStringLiteral("Curso de capacitación número %1").arg(c));
    }
    for (const char* s : {"0", "25", "50", "100"}) dict_[11].push_back(QString::fromLatin1(s));
    for (int e = 0; e < 40; ++e) {
      dict_[14].push_back(QStringLiteral("Especialidad %1").arg(e));
      dict_[15].push_back(QStringLiteral("ESP%1").arg(e));
    }
    for (int e = 0; e < 8; ++e) dict_[16].push_back(QStringLiteral("Área %1").arg(e));
    dict_[17].push_back(QStringLiteral("PL07"));

    std::vector<int> courseOf(kAuthorizations), typeOf(kCourses);
    for (int a = 0; a < kAuthorizations; ++a) courseOf[a] = uniform(kCourses);
    for (int c = 0; c < kCourses; ++c) typeOf[c] = 1 + uniform(4);
    for (auto& v : codes_) v.resize(kRecords);
    age_.resize(kRecords);
    hours_.resize(kRecords);
    type_.resize(kRecords);
    // Ordered by authorization, as the query's "Order by Autorizacion".
    for (int r = 0; r < kRecords; ++r) {
      const int a = static_cast<int>(static_cast<qint64>(r) * kAuthorizations / kRecords);
      const int c = courseOf[a];
      codes_[1][r] = uniform(4);
      codes_[2][r] = uniform(10);
      codes_[3][r] = a;
      codes_[6][r] = uniform(4);
      codes_[7][r] = c;
      codes_[11][r] = uniform(4);
      codes_[13][r] = c;
      codes_[14][r] = c % 40;
      codes_[15][r] = c % 40;
      codes_[16][r] = c % 8;
      codes_[17][r] = 0;
      age_[r] = 14 + std::uniform_real_distribution<double>(0, 60)(rng);
      hours_[r] = 20 + (c % 200) * 0.5;
      type_[r] = typeOf[c];
    }
  }

  bool isActive() const override { return true; }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldDef field(int index) const override { return fields_[static_cast<size_t>(index)]; }
  int rowCount() const override { return kRecords; }
  bool isNull(int, int) const override { return false; }
  QVariant value(int row, int f) const override {
    switch (f) {
      case 0: return QVariant::fromValue<qint64>(row + 1);
      case 4: case 8: case 9: return QDate(2015, 9, 1);
      case 5: return age_[static_cast<size_t>(row)];
      case 10: return QVariant::fromValue<qint64>(type_[static_cast<size_t>(row)]);
      case 12: return hours_[static_cast<size_t>(row)];
      default: return text(row, f);
    }
  }
  // Text cells come straight from the dictionary, as the engine's query does.
  QString displayText(int row, int f) const override {
    if (fields_[static_cast<size_t>(f)].type == FieldType::Text) return text(row, f);
    return Dataset::displayText(row, f);
  }

 private:
  const QString& text(int row, int f) const {
    return dict_[static_cast<size_t>(f)][static_cast<size_t>(codes_[static_cast<size_t>(f)][static_cast<size_t>(row)])];
  }
  std::vector<FieldDef> fields_;
  std::vector<std::vector<QString>> dict_;
  std::vector<std::vector<int>> codes_;
  std::vector<double> age_;
  std::vector<double> hours_;
  std::vector<int> type_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QElapsedTimer build;
  build.start();
  const CampusQuery query;
  std::printf("synthetic query: %d records, %d authorizations, built in %lld ms\n", kRecords, kAuthorizations,
              static_cast<long long>(build.elapsed()));

  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  SummaryRun run(tables, sheet);
  std::vector<double> times, cpu;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    run.Resumir(query);
    cpu.push_back(cpuMs() - c0);
    times.push_back(t.nsecsElapsed() / 1e6);
    std::printf("run %d: %.1f ms wall, %.1f ms CPU (%d authorization rows, %d services rows, %d age/schooling rows)\n",
                i + 1, times.back(), cpu.back(), tables.TablaAutorizaciones()->rowCount(),
                tables.TablaServicios()->rowCount(), tables.TablaEdadEscolaridad()->rowCount());
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("median of 5: %.1f ms wall, %.1f ms CPU (target: under 1000 ms)\n", times[2], cpu[2]);
  const MemTable& edad = *tables.TablaEdadEscolaridad();
  qint64 enrolled = 0;
  for (int r = 0; r < 5; ++r) enrolled += edad.value(r, 1).toLongLong() + edad.value(r, 2).toLongLong();
  std::printf("check: age rows count %lld records\n", static_cast<long long>(enrolled));
  return enrolled == kRecords ? 0 : 1;
}
