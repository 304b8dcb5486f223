// What tabulex-sql prints over the demo database, byte for byte: the column
// names, then every row as the engine's cell texts joined by tabs, for the
// statements the program is run with (the student query, whole tables, joins
// with computed columns and nulls, one result long enough to be printed in
// many pieces).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CampusQueryText.h"
#include "DemoFixture.h"
#include "DemoStudentQuery.h"
#include "FilterText.h"
#include "sql/CellText.h"

using namespace tabulex;
using testsupport::DemoFixture;

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void blank(std::string& text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
}

// The lines the program must print, built cell by cell from the engine's result.
std::string expectedOutput(const engine::ResultSet& result) {
  std::string out;
  for (std::size_t c = 0; c < result.columnCount(); ++c) {
    std::string name = result.columns[c].name;
    blank(name);
    out += (c ? "\t" : "") + name;
  }
  out += '\n';
  for (std::size_t r = 0; r < result.rowCount; ++r) {
    for (std::size_t c = 0; c < result.columnCount(); ++c) {
      std::string text = engine::sql::cellText(result.columns[c], r);
      if (result.columns[c].type == engine::DataType::Text) blank(text);
      out += (c ? "\t" : "") + text;
    }
    out += '\n';
  }
  return out;
}

std::string programOutput(const std::string& sql, int& status) {
  const auto dir = std::filesystem::temp_directory_path() / ("tabulex-sql-output-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "config");
  const auto out = dir / "salida.txt";
  // The settings folder is empty: the developer's own settings never count.
  const std::string command = "XDG_CONFIG_HOME=" + quoted((dir / "config").string()) + " " +
                              quoted(std::string(TABULEX_BINARY_DIR) + "/tools/sql/tabulex-sql") + " " +
                              quoted(DemoFixture::instance().folder().string()) + " " + quoted(sql) + " --password " +
                              DemoFixture::kPassword + " >" + quoted(out.string());
  const int raw = std::system(command.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove_all(dir);
  return text.str();
}

std::string studentQuery(const std::string& campus, bool withCriteria) {
  return testsupport::demoStudentQuery(campus, withCriteria, 2025);
}

TEST(SqlToolOutput, PrintsTheEnginesCellTextsForEveryStatement) {
  const std::string statements[] = {
      studentQuery("PL01", false),
      studentQuery("PL02", true),
      "Select * From \"PL03\\Alumnos\"",
      "Select * From \"PL01\\Autorizaciones\" Order by Finicio",
      "Select * From Planteles",
      // Left joins without partner, arithmetic on dates and numbers, constants.
      "Select P.RegistroAlumno, A.fnacimiento, A.fnacimiento + 1 as Siguiente, P.beca * 1.5 as Mitad, "
      "'texto\tcon tabulador' as Fijo From \"PL02\\Prospectos\" P left join \"PL02\\Alumnos\" A "
      "on A.Registro = P.RegistroAlumno Order by P.RegistroAlumno",
      // Rows enough for the printing to go in many pieces, written in order.
      "Select A.Registro, B.Registro as Otro, B.fnacimiento, A.fnacimiento - B.fnacimiento as Dias "
      "From \"PL01\\Alumnos\" A left join \"PL01\\Alumnos\" B on B.Sexo = A.Sexo",
  };
  for (const std::string& sql : statements) {
    SCOPED_TRACE(sql);
    const auto result = DemoFixture::instance().query(sql);
    ASSERT_GT(result->rowCount, 0u);
    int status = -1;
    const std::string printed = programOutput(sql, status);
    EXPECT_EQ(status, 0);
    const std::string expected = expectedOutput(*result);
    EXPECT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected);  // the texts are too long to show whole
    if (printed != expected) {
      const auto [a, b] = std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end());
      const auto at = static_cast<std::size_t>(a - printed.begin());
      ADD_FAILURE() << "first difference at byte " << at << ": \"" << printed.substr(at > 40 ? at - 40 : 0, 80)
                    << "\" instead of \"" << expected.substr(at > 40 ? at - 40 : 0, 80) << "\"";
    }
  }
}

}  // namespace
