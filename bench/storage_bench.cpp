// Writes a 1,000,000-row Paradox table to /tmp (plain and encrypted) and
// prints the median time of five full reads of each.
//   storage_bench [rows] [--keep]   (--keep reuses and keeps the written files)
// Or reads existing tables (such as a generated campus's) and prints the same
// medians for each:
//   storage_bench --read FILE.DB... [--password P] [--hilos N]
// (--hilos: the threads that decipher and decode one table; 1 by default.)
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "ParadoxReader.h"
#include "WorkerPool.h"
#include "ParadoxWriter.h"

using namespace tabulex;

namespace {

constexpr const char* kPassword = "bench-clave";

void writeTable(const std::string& path, int rows, const std::string& password) {
  pxwrite::ParadoxWriter w(path,
                           {{"Code", 'A', 10}, {"Descr", 'A', 40}, {"Opened", 'D', 4}, {"Closed", 'D', 4},
                            {"Qty", 'S', 2}, {"CustId", 'I', 4}, {"Amount", 'N', 8}, {"Flag", 'A', 1}},
                           password);
  char code[16];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(code, sizeof code, "C%08d", i);
    const int day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2000 + i % 20;
    w.append({std::string(code), "Description of item " + std::to_string(i % 250000) + ", batch " + std::to_string(i % 997),
              pxwrite::PxDate{year, month, day},
              i % 3 == 0 ? pxwrite::PxValue{} : pxwrite::PxValue{pxwrite::PxDate{year + 1, month, day}},
              std::int64_t(i % 200 - 100), std::int64_t(i % 250000), (i % 10000) / 4.0,
              std::string(1, static_cast<char>('A' + i % 3))});
  }
}

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // seconds of this process's processor time (a loaded machine inflates wall time)
};

Timing medianRead(const std::string& path, const std::vector<std::string>& passwords, std::size_t& rows,
                  engine::WorkerPool* pool = nullptr) {
  std::vector<double> walls, cpus;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    {
      engine::ReadScope scope;
      scope.pool = pool;
      const auto table = engine::readParadoxTable(path, passwords, 0, scope);
      rows = table->rowCount;
      cpus.push_back(static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
      walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return Timing{walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

}  // namespace

int readExisting(const std::vector<std::string>& args) {
  std::vector<std::string> files, passwords;
  unsigned threads = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--password" && i + 1 < args.size()) passwords.push_back(args[++i]);
    else if (args[i] == "--hilos" && i + 1 < args.size()) threads = static_cast<unsigned>(std::max(1, std::atoi(args[++i].c_str())));
    else files.push_back(args[i]);
  }
  engine::WorkerPool pool(threads - 1);
  Timing total;
  for (const std::string& file : files) {
    std::size_t rows = 0;
    const Timing median = medianRead(file, passwords, rows, threads > 1 ? &pool : nullptr);
    total.wall += median.wall;
    total.cpu += median.cpu;
    std::printf("%-40s %8zu rows: read median of 5: %.3f s wall, %.3f s cpu\n", file.c_str(), rows, median.wall,
                median.cpu);
  }
  std::printf("%-40s                sum of medians: %.3f s wall, %.3f s cpu\n", "", total.wall, total.cpu);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--read") {
    try {
      return readExisting(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const bool keep = argc > 2 && std::string(argv[2]) == "--keep";
  struct Case {
    const char* label;
    std::string path;
    std::string password;
  };
  const Case cases[] = {{"plain", "/tmp/tabulex-storage-bench.db", ""},
                        {"encrypted", "/tmp/tabulex-storage-bench-enc.db", kPassword}};
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* existing = keep ? std::fopen(c.path.c_str(), "rb") : nullptr;
    if (existing) std::fclose(existing);
    else writeTable(c.path, rows, c.password);
    const double written = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t read = 0;
    const std::vector<std::string> passwords =
        c.password.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.password};
    const Timing median = medianRead(c.path, passwords, read);
    std::printf("%-9s %zu rows: written in %.1f s (pxlib), read median of 5: %.3f s wall, %.3f s cpu\n", c.label, read,
                written, median.wall, median.cpu);
    std::fflush(stdout);
    if (!keep) std::remove(c.path.c_str());
  }
  return 0;
}
