// tabulex-demo: writes a demo source database (or one large campus for
// benchmarks) and prints what it wrote.
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>

#include "DemoCommandLine.h"
#include "DemoGenerator.h"
#include "SourceDbWriter.h"
#include "storage/Utf8Path.h"

using namespace tabulex;

int main(int argc, char** argv) {
  demo::DemoCommand command;
  try {
    command = demo::parseDemoCommand(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n\n%s", e.what(), demo::demoUsage());
    return 2;
  }
  if (command.help) {
    std::fputs(demo::demoUsage(), stdout);
    return 0;
  }
  try {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const sourcegen::DemoGenerator generator(command.options);
    const sourcegen::SourceDb db = generator.generate();
    const auto generated = Clock::now();
    // The folder is UTF-8 text ("Tecámac" on Windows too): Utf8Path, not the narrow code page.
    sourcegen::SourceDbWriter writer(engine::utf8Path(command.out), command.password);
    writer.write(db);
    const auto written = Clock::now();

    const auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    const auto& o = command.options;
    std::printf("Base de origen escrita en %s\n", command.out.c_str());
    std::printf("Semilla %u, referencia %04d-%02d-%02d, %s\n", o.semilla, o.today.year, o.today.month, o.today.day,
                command.password.empty() ? "tablas sin cifrar" : "tablas cifradas con contraseña");
    // One line per folder: the row count of each of its tables.
    std::map<std::string, std::string> lines;
    std::size_t total = 0;
    for (const auto& table : writer.written()) {
      const auto slash = table.path.rfind('/');
      const std::string folder = slash == std::string::npos ? "." : table.path.substr(0, slash);
      std::string name = table.path.substr(slash == std::string::npos ? 0 : slash + 1);
      name = name.substr(0, name.rfind('.'));
      std::string& line = lines[folder];
      line += (line.empty() ? "" : ", ") + name + " " + std::to_string(table.rows);
      total += table.rows;
    }
    for (const auto& [folder, line] : lines) std::printf("  %-5s %s\n", folder.c_str(), line.c_str());
    std::printf("%zu filas en %zu tablas; generación %.2f s, escritura %.2f s\n", total, writer.written().size(),
                seconds(started, generated), seconds(generated, written));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tabulex-demo: %s\n", e.what());
    return 1;
  }
}
