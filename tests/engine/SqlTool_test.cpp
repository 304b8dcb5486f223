// tabulex-sql as a user runs it: statement as argument or on standard input,
// tab-separated rows on standard output, the engine's message on failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "ParadoxWriter.h"
#include "TempFolder.h"

using namespace tabulex;

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ToolRun runTool(const enginetest::TempFolder& dir, const std::string& args, const std::string& input = {}) {
  const auto in = dir.path() / "stdin.txt";
  const auto out = dir.path() / "stdout.txt";
  const auto err = dir.path() / "stderr.txt";
  std::ofstream(in) << input;
  // The tool reads the windows' settings: never the developer's own.
  const std::string command = "XDG_CONFIG_HOME=" + quoted((dir.path() / "config").string()) + " " +
                              quoted(std::string(TABULEX_BINARY_DIR) + "/tools/sql/tabulex-sql") + " " + args +
                              " <" + quoted(in.string()) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
  ToolRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

class SqlTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "PL07");
    pxwrite::ParadoxWriter w((dir.path() / "PL07" / "Autorizaciones.DB").string(),
                             {{"Autorizacion", 'A', 10}, {"Finicio", 'D', 4}, {"NHoras", 'N', 8}, {"TipoCurso", 'S', 2}},
                             "kelpav7");
    w.append({std::string("AU2"), pxwrite::PxDate{2015, 9, 1}, 1.0 / 3.0, std::int64_t{4}});
    w.append({std::string("AU1"), std::monostate{}, 40.0, std::monostate{}});
    w.append({std::string("Año\tñ"), pxwrite::PxDate{1999, 12, 31}, 2.5, std::int64_t{1}});
    w.close();
  }
  enginetest::TempFolder dir;
};

TEST_F(SqlTool, PrintsNamesThenRowsTabSeparated) {
  const ToolRun run = runTool(dir,
                          quoted(dir.path().string()) + " --password otra --password kelpav7 " +
                              quoted("Select A.Autorizacion, A.Finicio as Inicio, A.NHoras, A.TipoCurso "
                                     "from \"PL07\\Autorizaciones\" A order by Autorizacion"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Autorizacion\tInicio\tNHoras\tTipoCurso\n"
            "AU1\t\t40\t\n"
            "AU2\t2015-09-01\t0.333333333333333\t4\n"
            "Año ñ\t1999-12-31\t2.5\t1\n");
}

TEST_F(SqlTool, ReadsTheStatementFromStandardInput) {
  const ToolRun run = runTool(dir, quoted(dir.path().string()) + " --password kelpav7",
                          "Select\nAutorizaciones.Autorizacion\nFrom \"PL07\\Autorizaciones\"\nwhere "
                          "Autorizaciones.Finicio >= '08.31.2015'\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Autorizacion\nAU2\n");
}

// The settings file the windows share with the tool.
void writeSettings(const enginetest::TempFolder& dir, const std::string& engineSection) {
  std::filesystem::create_directories(dir.path() / "config" / "Tabulex");
  std::ofstream(dir.path() / "config" / "Tabulex" / "Tabulex.conf") << "[engine]\n" << engineSection;
}

TEST_F(SqlTool, WithoutPasswordOptionTheWindowsPasswordSettingOpensTheTables) {
  const std::string statement = quoted(dir.path().string()) + " " + quoted("Select Autorizaciones.Autorizacion from \"PL07\\Autorizaciones\" where Autorizaciones.TipoCurso = 4");
  ToolRun run = runTool(dir, statement);  // no setting: the windows' default password
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Autorizacion\nAU2\n");
  writeSettings(dir, "password=otra\n");
  run = runTool(dir, statement);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("contraseña"), std::string::npos) << run.err;
}

TEST_F(SqlTool, NotesGoToStandardErrorAsWarningsAndTheCodePageCanBeChosen) {
  // A table whose header names no code page, its text written in cp1251.
  const std::string path = (dir.path() / "Nombres.DB").string();
  {
    pxwrite::ParadoxWriter w(path, {{"Nombre", 'A', 20}}, {}, 1251);
    w.append({std::string("Иван")});
  }
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0x6A);
    f.write("\0\0", 2);
  }
  const std::string statement = quoted(dir.path().string()) + " " + quoted("Select Nombres.Nombre from Nombres");
  ToolRun run = runTool(dir, statement);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Aviso: La tabla " + path +
                         " no declara su página de códigos; se lee como 437 (puede fijarse otra en la configuración, "
                         "engine/codepage).\n");
  EXPECT_NE(run.out, "Nombre\nИван\n");

  run = runTool(dir, "--codepage 1251 " + statement);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "Nombre\nИван\n");

  writeSettings(dir, "codepage=1251\n");
  run = runTool(dir, statement);
  EXPECT_EQ(run.out, "Nombre\nИван\n");
  EXPECT_EQ(run.err, "");

  run = runTool(dir, "--codepage 99999 " + statement);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--codepage espera una página de códigos conocida"), std::string::npos) << run.err;

  writeSettings(dir, "codepage=latin\n");
  run = runTool(dir, statement);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("engine/codepage dice \"latin\""), std::string::npos) << run.err;
}

TEST_F(SqlTool, FailsWithTheEnginesMessage) {
  writeSettings(dir, "password=otra\n");
  ToolRun run = runTool(dir, quoted(dir.path().string()) + " " + quoted("Select X.Y from \"PL07\\Autorizaciones\""));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("contraseña"), std::string::npos) << run.err;

  run = runTool(dir, quoted(dir.path().string()) + " --password kelpav7 " +
                         quoted("Select Autorizaciones.Nada from \"PL07\\Autorizaciones\""));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("El campo 'Nada' no existe en la tabla 'PL07\\Autorizaciones'"), std::string::npos) << run.err;

  run = runTool(dir, quoted(dir.path().string()) + " " + quoted("drop table x"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Solo se admite una sentencia SELECT"), std::string::npos) << run.err;
}

}  // namespace
