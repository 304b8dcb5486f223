// engine_case_dump OUT: writes the tables of every statement case (tests/engine/cases/*.test)
// into OUT/NAME/ and each statement into OUT/NAME.statements/NNN.sql, with NNN.args beside it:
// the folder the statement runs in (relative to OUT/NAME, may be empty) on the first line, then
// one password per line. scripts/windows.sh runs every statement with tabulex-sql on Linux and
// tabulex-sql.exe under Wine and compares the outputs byte for byte.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "CaseFile.h"
#include "ParadoxWriter.h"

namespace fs = std::filesystem;
using namespace tabulex;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Uso: engine_case_dump CARPETA\n";
    return 2;
  }
  const fs::path out = argv[1];
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(fs::path(TABULEX_SOURCE_DIR) / "tests/engine/cases"))
    if (entry.path().extension() == ".test") cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  try {
    for (const fs::path& path : cases) {
      const enginetest::CaseFile file = enginetest::parseCaseFile(path.string());
      const std::string name = path.stem().string();
      for (const enginetest::CaseTable& t : file.tables) {
        fs::path table = out / name / t.path;
        if (!table.has_extension()) table += ".DB";
        fs::create_directories(table.parent_path());
        pxwrite::ParadoxWriter writer(table.string(), t.fields, t.password);
        for (const auto& row : t.rows) writer.append(row);
        writer.close();
      }
      const fs::path statements = out / (name + ".statements");
      fs::create_directories(statements);
      int n = 0;
      for (const enginetest::CaseStatement& s : file.statements) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", ++n);
        std::ofstream(statements / (std::string(number) + ".sql"), std::ios::binary) << s.sql;
        std::ofstream args(statements / (std::string(number) + ".args"), std::ios::binary);
        args << s.folder << '\n';
        for (const std::string& p : s.passwords) args << p << '\n';
      }
      std::cout << name << ": " << file.tables.size() << " tablas, " << n << " sentencias\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "engine_case_dump: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
