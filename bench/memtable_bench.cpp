// The summary run's load on the in-memory tables: for each of 1,000,000
// student-course records one Locate + Edit + Post on a 20,000-row
// authorizations table and one on a two-key services table (new rows
// appended on a miss). Prints the median of 5 runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "MemTable.h"

using namespace tabulex;

namespace {

int kRecords = 1000000;  // a first argument sets another count (for profiling)
constexpr int kAuthorizations = 20000;
constexpr int kCourses = 1500;

struct Record {
  QString autorizacion;
  int tipoServicio;
  QString ccurso;
  int status;
  bool male;
  int bracket;
};

void defineAutorizaciones(MemTable& t) {
  t.addField("Autorizacion", FieldType::Text, 10, false);
  t.addField("CCurso", FieldType::Text, 20);
  t.addField("Nalumnos", FieldType::Integer);
  t.addField("acreditados", FieldType::Integer);
  t.addField("NoAcreditados", FieldType::Integer);
  t.addField("Baja", FieldType::Integer);
  t.addField("EnCurso", FieldType::Integer);
  t.addField("TipoServicio", FieldType::Integer);
  t.open();
}

void defineServicios(MemTable& t) {
  t.addField("TipoServicio", FieldType::Integer);
  t.addField("CCurso", FieldType::Text, 20, false);
  t.addField("Hombres", FieldType::Integer);
  t.addField("Mujeres", FieldType::Integer);
  for (const char* b : {"18oMenos", "19-24", "25-34", "35-44", "45-54", "55-64", "65oMas"}) t.addField(b, FieldType::Integer);
  t.open();
}

void increment(MemTable& t, const QString& field) {
  MemField f = t.FieldByName(field);
  f.SetAsInteger(f.AsInteger() + 1);
}

double cpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Times {
  double wall;
  double cpu;
};

Times runOnce(const std::vector<Record>& records, MemTable& aut, MemTable& serv) {
  static const QString statusField[] = {"acreditados", "NoAcreditados", "Baja", "EnCurso"};
  static const QString brackets[] = {"18oMenos", "19-24", "25-34", "35-44", "45-54", "55-64", "65oMas"};
  // Field names made once, as a caller's QStringLiteral constants are.
  static const QString nAutorizacion = "Autorizacion", nCCurso = "CCurso", nTipo = "TipoServicio",
                       nNalumnos = "Nalumnos", nHombres = "Hombres", nMujeres = "Mujeres";
  const QString autKey = "Autorizacion";
  const QString servKey = "TipoServicio; CCurso";
  QElapsedTimer timer;
  timer.start();
  const double cpu0 = cpuMs();
  aut.EmptyDataSet();
  serv.EmptyDataSet();
  for (const Record& r : records) {
    if (aut.Locate(autKey, {r.autorizacion}, MemTable::CaseInsensitive)) {
      aut.Edit();
      increment(aut, nNalumnos);
    } else {
      aut.Append();
      aut.FieldByName(nAutorizacion).SetAsString(r.autorizacion);
      aut.FieldByName(nCCurso).SetAsString(r.ccurso);
      aut.FieldByName(nTipo).SetAsInteger(r.tipoServicio);
      aut.FieldByName(nNalumnos).SetAsInteger(1);
    }
    increment(aut, statusField[r.status]);
    aut.Post();

    if (serv.Locate(servKey, {r.tipoServicio, r.ccurso}, MemTable::CaseInsensitive)) {
      serv.Edit();
    } else {
      serv.Append();
      serv.FieldByName(nTipo).SetAsInteger(r.tipoServicio);
      serv.FieldByName(nCCurso).SetAsString(r.ccurso);
    }
    increment(serv, r.male ? nHombres : nMujeres);
    increment(serv, brackets[r.bracket]);
    serv.Post();
  }
  return {timer.nsecsElapsed() / 1e6, cpuMs() - cpu0};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc > 1) kRecords = std::max(1, std::atoi(argv[1]));
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::mt19937 rng(7);
  std::vector<Record> records;
  records.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    const int a = static_cast<int>(rng() % kAuthorizations);
    const int course = a % kCourses;
    records.push_back({QStringLiteral("AU%1").arg(a, 6, 10, QLatin1Char('0')), 1 + course % 6,
                       QStringLiteral("CC%1").arg(course), static_cast<int>(rng() % 4), rng() % 2 == 0,
                       static_cast<int>(rng() % 7)});
  }
  MemTable aut;
  MemTable serv;
  defineAutorizaciones(aut);
  defineServicios(serv);
  // A view-like listener, as the summary tabs have: it only notes the change.
  int notices = 0;
  QObject::connect(&aut, &Dataset::rowsChanged, [&] { ++notices; });
  QObject::connect(&serv, &Dataset::rowsChanged, [&] { ++notices; });

  std::vector<double> times, cpu;
  for (int i = 0; i < runs; ++i) {
    const Times t = runOnce(records, aut, serv);
    times.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("memtable: %d records, 2 x (Locate+Edit+Post) each, %d authorization rows, %d service rows\n",
              kRecords, aut.rowCount(), serv.rowCount());
  std::printf("median of %d: %.1f ms wall (min %.1f, max %.1f), %.1f ms CPU; %.0f ns CPU per Locate+Edit+Post\n", runs,
              times[times.size() / 2], times.front(), times.back(), cpu[cpu.size() / 2], cpu[cpu.size() / 2] * 1e6 / (2.0 * kRecords));
  return 0;
}
