// Runs the statement cases in tests/engine/cases/*.test: each file declares its
// tables (written as Paradox files into a fresh folder) and then statements
// with the rows or the error they must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "CaseFile.h"
#include "Engine.h"
#include "EngineError.h"
#include "ParadoxWriter.h"
#include "TempFolder.h"
#include "sql/CellText.h"

namespace fs = std::filesystem;
using namespace tabulex;

namespace {

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(TABULEX_SOURCE_DIR) / "tests/engine/cases"))
    if (entry.path().extension() == ".test") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void writeTables(const enginetest::CaseFile& file, const fs::path& root) {
  for (const enginetest::CaseTable& t : file.tables) {
    fs::path path = root / t.path;
    if (!path.has_extension()) path += ".DB";
    fs::create_directories(path.parent_path());
    pxwrite::ParadoxWriter writer(path.string(), t.fields, t.password);
    for (const auto& row : t.rows) writer.append(row);
    writer.close();
  }
}

std::vector<std::string> resultLines(const engine::ResultSet& result, bool withTypes) {
  std::vector<std::string> lines;
  std::string header, types;
  for (std::size_t c = 0; c < result.columnCount(); ++c) {
    if (c) {
      header += '|';
      types += '|';
    }
    header += result.columns[c].name;
    types += engine::dataTypeName(result.columns[c].type);
  }
  lines.push_back(header);
  if (withTypes) lines.push_back("@types " + types);
  for (std::size_t r = 0; r < result.rowCount; ++r) {
    std::string line;
    for (std::size_t c = 0; c < result.columnCount(); ++c) {
      if (c) line += '|';
      line += engine::sql::cellText(result.columns[c], r);
    }
    lines.push_back(line);
  }
  return lines;
}

// The first line where two listings differ, shown side by side.
std::string difference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string e = i < expected.size() ? expected[i] : "(nada)";
    const std::string a = i < actual.size() ? actual[i] : "(nada)";
    if (e != a)
      return "línea " + std::to_string(i + 1) + " del resultado:\n  esperado: " + e + "\n  obtenido: " + a +
             "\n(" + std::to_string(expected.size()) + " líneas esperadas, " + std::to_string(actual.size()) +
             " obtenidas)";
  }
  return {};
}

class SqlCases : public ::testing::TestWithParam<std::string> {};

TEST_P(SqlCases, GivesTheExpectedRowsAndErrors) {
  const std::string path = std::string(TABULEX_SOURCE_DIR) + "/tests/engine/cases/" + GetParam() + ".test";
  const enginetest::CaseFile file = enginetest::parseCaseFile(path);
  enginetest::TempFolder dir;
  writeTables(file, dir.path());
  const engine::Engine engine;  // one session: tables are cached across statements
  for (const enginetest::CaseStatement& s : file.statements) {
    SCOPED_TRACE(path + ":" + std::to_string(s.line));
    const std::string folder = (dir.path() / s.folder).string() + "/";
    try {
      const auto result = engine.execute(folder, s.sql, s.passwords);
      if (s.expectError) {
        ADD_FAILURE() << "se esperaba un error y la consulta dio " << result->rowCount << " filas";
        continue;
      }
      const bool withTypes = s.expected.size() > 1 && s.expected[1].rfind("@types ", 0) == 0;
      const auto actual = resultLines(*result, withTypes);
      EXPECT_TRUE(actual == s.expected) << difference(s.expected, actual);
    } catch (const engine::EngineError& e) {
      if (!s.expectError) {
        ADD_FAILURE() << "error inesperado: " << e.what();
        continue;
      }
      for (const std::string& part : s.expected)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
            << "el mensaje «" << e.what() << "» no contiene «" << part << "»";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlCases, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
