// tabulex-sql FOLDER [STATEMENT] [--password P]...
// Runs one SELECT over the tables of FOLDER (the statement as argument or on
// standard input) and prints the column names, then the rows: tab-separated
// UTF-8, dates as YYYY-MM-DD, null as an empty cell. On failure prints the
// engine's message on standard error and exits with status 1.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineError.h"
#include "SystemErrorText.h"
#include "sql/CellText.h"

namespace {

int usage() {
  std::cerr << "Uso: tabulex-sql CARPETA [SENTENCIA] [--password CONTRASEÑA]...\n"
               "La sentencia se lee de la entrada estándar cuando no se da.\n"
               "Tabulex es software libre: GNU General Public License, versión 3 o posterior.\n";
  return 2;
}

// Tabs and line breaks inside a value would break the row layout.
std::string cell(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Ctrl+C or a kill: the run says so and ends with 128 + the signal's number.
// It writes no file of its own, so there is nothing else to undo.
void onInterrupt(int signal) {
  static const char kLine[] = "tabulex-sql: interrumpido\n";
  const ssize_t ignored = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)ignored;
  ::_exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the file-size limit fails instead of killing the run
  std::signal(SIGINT, &onInterrupt);
  std::signal(SIGTERM, &onInterrupt);
  std::vector<std::string> positional;
  std::vector<std::string> passwords;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--password") {
      if (i + 1 >= argc) return usage();
      passwords.emplace_back(argv[++i]);
    } else if (arg == "-h" || arg == "--help") {
      usage();
      return 0;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) return usage();
  std::string folder = positional[0];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string statement;
  if (positional.size() == 2) {
    statement = positional[1];
  } else {
    statement.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  try {
    const tabulex::engine::Engine engine;
    const auto result = engine.execute(folder, statement, passwords);
    std::ostringstream out;
    for (std::size_t c = 0; c < result->columnCount(); ++c) out << (c ? "\t" : "") << cell(result->columns[c].name);
    out << '\n';
    // The first failed write (a full disk, a file-size limit) ends the run
    // with its reason.
    int writeError = 0;
    const auto put = [&writeError](const std::string& text) {
      if (!writeError && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) writeError = errno ? errno : EIO;
    };
    put(out.str());
    std::string line;
    for (std::size_t r = 0; r < result->rowCount && !writeError; ++r) {
      line.clear();
      for (std::size_t c = 0; c < result->columnCount(); ++c) {
        if (c) line += '\t';
        line += cell(tabulex::engine::sql::cellText(result->columns[c], r));
      }
      line += '\n';
      put(line);
    }
    if (!writeError && std::fflush(stdout) != 0) writeError = errno ? errno : EIO;
    if (writeError) {
      std::cerr << "tabulex-sql: no se puede escribir el resultado: " << tabulex::systemErrorText(writeError) << '\n';
      return 1;
    }
    return 0;
  } catch (const tabulex::engine::EngineError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
