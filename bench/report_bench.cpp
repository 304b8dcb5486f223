// tabulex-report over a generated institute: N campuses of M enrolments each
// (10 x 200,000 by default), every campus to XLSX plus the institute's
// workbook. Prints the wall and CPU time of one campus and of all of them,
// one campus at a time (--hilos 1) and two at once (--hilos 2), and the peak
// memory of each run: memory must follow the largest campus (two campuses
// with two at once), not the institute. Each configuration runs R times;
// the medians close the output, with the ratio of two at once to one.
//
//   report_bench [--dir CARPETA] [--planteles N] [--inscripciones M] [--veces R]
//
// The generated source database is kept in CARPETA (default
// /tmp/tabulex-report-bench) and reused when it was made with the same sizes.
//
// Where a campus's memory goes: Debian's heaptrack over one run, its peak
// broken down by call stack (not a project dependency):
//   heaptrack -o /tmp/rep tabulex-report --origen CARPETA/origen --todos ...
//   heaptrack_print -f /tmp/rep.zst --flamegraph-cost-type peak -F peak.txt
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

#include "DemoGenerator.h"
#include "ReportRunner.h"
#include "SourceDbWriter.h"

using namespace tabulex;

namespace {

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

void generate(const QString& dir, int campuses, long enrolments) {
  const QString marker = dir + QStringLiteral("/.generado");
  const QString sizes = QStringLiteral("%1x%2").arg(campuses).arg(enrolments);
  QFile m(marker);
  if (m.open(QIODevice::ReadOnly) && QString::fromUtf8(m.readAll()) == sizes) {
    std::printf("source: %s (reused)\n", qPrintable(dir));
    return;
  }
  QElapsedTimer t;
  t.start();
  sourcegen::DemoOptions options;
  options.enrolments = enrolments;
  const sourcegen::DemoGenerator generator(options);
  sourcegen::SourceDbWriter writer(dir.toStdString());
  std::vector<sourcegen::Plantel> planteles;
  for (int k = 1; k <= campuses; ++k) {
    char key[16];
    std::snprintf(key, sizeof key, "PL%02d", k);
    const sourcegen::CampusPlan plan{key, k, enrolments, std::max(6L, enrolments / 4), std::max(3L, enrolments / 50)};
    writer.writeCampus(key, generator.generateCampus(plan));
    planteles.push_back({key, "14EIC00" + std::to_string(10 + k), "PL", std::string("Plantel ") + key, 14, 120});
    std::printf("generated %s (%.1f s)\n", key, t.elapsed() / 1000.0);
    std::fflush(stdout);
  }
  writer.writePlanteles(planteles);
  writer.writeMunicipios("KBLM", {{14, 120, "Zapopan"}});
  if (m.open(QIODevice::WriteOnly | QIODevice::Truncate)) m.write(sizes.toUtf8());
}

struct Figures {
  double wall = 0, cpu = 0, peakMb = 0;
};

// Shared with the child that measures.
Figures* shared = nullptr;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each run in a child process of its own, so that its peak memory is its own.
Figures runOnce(const char* what, const QString& source, const QString& out, const QStringList& campusArgs) {
  QDir(out).removeRecursively();
  std::fflush(stdout);
  const pid_t child = fork();
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    return *shared;
  }
  QString log;
  QTextStream outStream(stdout);
  QTextStream errStream(&log);
  report::ReportRunner runner({QDir::tempPath() + QLatin1Char('/'), QStringLiteral("kelpav7")}, outStream, errStream);
  const QStringList args = QStringList{"--origen", source, "--desde", "01/01/1990", "--hasta", "31/12/2030",
                                       "--salida", out} + campusArgs;
  const long before = statusKb("VmRSS:");
  QElapsedTimer wall;
  wall.start();
  const double cpu0 = cpuSeconds();
  const int status = runner.run(args);
  const double seconds = wall.elapsed() / 1000.0;
  const double cpu = cpuSeconds() - cpu0;
  const double peakMb = statusKb("VmHWM:") / 1024.0;
  *shared = {seconds, cpu, peakMb};
  std::printf("%-36s status %d  wall %7.2f s  cpu %7.2f s  peak RSS %6.0f MB (start %4.0f MB)\n", what, status, seconds,
              cpu, peakMb, before / 1024.0);
  if (status != 0) std::printf("%s", qPrintable(log));
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString dir = QStringLiteral("/tmp/tabulex-report-bench");
  int campuses = 10;
  long enrolments = 200000;
  int times = 5;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--dir")) dir = args[i + 1];
    if (args[i] == QLatin1String("--planteles")) campuses = args[i + 1].toInt();
    if (args[i] == QLatin1String("--inscripciones")) enrolments = args[i + 1].toLong();
    if (args[i] == QLatin1String("--veces")) times = std::max(1, args[i + 1].toInt());
  }
  const QString source = dir + QStringLiteral("/origen");
  const QString out = dir + QStringLiteral("/salida");
  QDir().mkpath(source);
  generate(source, campuses, enrolments);
  std::printf("institute: %d campuses x %ld enrolments\n", campuses, enrolments);
  shared = static_cast<Figures*>(
      mmap(nullptr, sizeof(Figures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  struct Config {
    const char* what;
    QStringList args;
    std::vector<double> wall, cpu, peak;
  };
  std::vector<Config> configs = {{"one campus (PL01)", {"--plantel", "PL01", "--hilos", "1"}, {}, {}, {}},
                                 {"all campuses, one at a time", {"--todos", "--hilos", "1"}, {}, {}, {}},
                                 {"all campuses, two at once", {"--todos", "--hilos", "2"}, {}, {}, {}}};
  // Alternated, so that a slow moment of a shared machine weighs on all.
  for (int r = 0; r < times; ++r)
    for (Config& c : configs) {
      const Figures f = runOnce(c.what, source, out, c.args);
      c.wall.push_back(f.wall);
      c.cpu.push_back(f.cpu);
      c.peak.push_back(f.peakMb);
    }
  std::printf("\nmedians of %d runs\n", times);
  for (const Config& c : configs)
    std::printf("%-36s wall %7.2f s  cpu %7.2f s  peak RSS %6.0f MB\n", c.what, median(c.wall), median(c.cpu),
                median(c.peak));
  std::printf("two at once / one at a time: wall %.2f  peak RSS %.2f\n", median(configs[2].wall) / median(configs[1].wall),
              median(configs[2].peak) / median(configs[1].peak));
  return 0;
}
