// tabulex-sql FOLDER [STATEMENT] [--password P]... [--codepage N]
// Runs one SELECT over the tables of FOLDER (the statement as argument or on
// standard input) and prints the column names, then the rows: tab-separated
// UTF-8, dates as YYYY-MM-DD, null as an empty cell. What the reader noted
// about the tables goes to standard error as "Aviso: ..." lines (the status
// stays 0). On failure prints the engine's message on standard error and
// exits with status 1.
//
// Without --password the password setting of the windows is tried (its
// default when unset); without --codepage, the code page setting.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AllocationPolicy.h"
#include "Engine.h"
#include "EngineError.h"
#include "EngineSettings.h"
#include "OrderedPieces.h"
#include "SystemErrorText.h"
#include "WorkerPool.h"
#include "sql/ResultTextFormatter.h"

namespace {

int usage() {
  std::cerr << "Uso: tabulex-sql CARPETA [SENTENCIA] [--password CONTRASEÑA]... [--codepage N]\n"
               "La sentencia se lee de la entrada estándar cuando no se da.\n"
               "Sin --password se usa la contraseña de la configuración; --codepage N lee todas\n"
               "las tablas con la página de códigos N (437, 850, 1252...) sea cual sea su cabecera.\n"
               "Tabulex es software libre: GNU General Public License, versión 3 o posterior.\n";
  return 2;
}

// Tabs and line breaks inside a value would break the row layout: those
// appended to `out` from `start` on become spaces.
void blankSeparators(std::string& out, std::size_t start) {
  for (std::size_t i = start; i < out.size(); ++i) {
    char& c = out[i];
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
}

void appendCell(std::string& out, const std::string& text) {
  const std::size_t start = out.size();
  out += text;
  blankSeparators(out, start);
}

// Stops the printing once a write failed; the failure itself is in writeError.
struct WriteFailed {};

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
  tabulex::engine::restartWithHugePageHeap(argv);
  tabulex::engine::keepFreedMemoryForReuse();
#ifdef SIGXFSZ  // Linux only
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the file-size limit fails instead of killing the run
#endif
  std::signal(SIGINT, &onInterrupt);
  std::signal(SIGTERM, &onInterrupt);
  std::vector<std::string> positional;
  std::vector<std::string> passwords;
  int codePage = -1;  // -1: the setting
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--password") {
      if (i + 1 >= argc) return usage();
      passwords.emplace_back(argv[++i]);
    } else if (arg == "--codepage") {
      if (i + 1 >= argc) return usage();
      codePage = tabulex::settings::parseCodePage(argv[++i]);
      if (codePage <= 0) {
        std::cerr << "La opción --codepage espera una página de códigos conocida (437, 850, 1252...), no \""
                  << argv[i] << "\"\n";
        return 2;
      }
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
    if (passwords.empty() || codePage < 0) {
      const tabulex::settings::EngineSettings settings;
      if (passwords.empty()) passwords.push_back(settings.password());
      if (codePage < 0) codePage = settings.codePage();
    }
    const tabulex::engine::Engine engine;
    engine.catalog().setCodePage(codePage);
    const auto result = engine.execute(folder, statement, passwords);
    for (const std::string& note : result->notes) std::cerr << "Aviso: " << note << '\n';
    // The first failed write (a full disk, a file-size limit) ends the run
    // with its reason.
    int writeError = 0;
    const auto put = [&writeError](const std::string& text) {
      if (!writeError && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) writeError = errno ? errno : EIO;
    };
    // Text is appended to buffers and written out in large pieces: no string
    // per cell, no write call per line.
    std::string out;
    for (std::size_t c = 0; c < result->columnCount(); ++c) {
      if (c) out += '\t';
      appendCell(out, result->columns[c].name);
    }
    out += '\n';
    put(out);
    // Rows are formatted in pieces on every processor while the pieces
    // before are written, in order; buffers are reused from piece to piece,
    // and each thread keeps its formatting workspace (and the floats it
    // remembers) from one piece to its next.
    constexpr std::size_t kRowsPerPiece = 8192;
    const tabulex::engine::sql::ResultTextFormatter formatter(*result);
    const std::size_t rows = result->rowCount;
    tabulex::engine::WorkerPool& pool = tabulex::engine::WorkerPool::shared();
    std::vector<std::unique_ptr<tabulex::engine::sql::ResultTextFormatter::Workspace>> workspaces(pool.width());
    tabulex::engine::OrderedPieces<std::string> pieces(pool);
    try {
      pieces.run(
          (rows + kRowsPerPiece - 1) / kRowsPerPiece,
          [&](std::size_t piece, std::string& out, std::size_t worker) {
            if (!workspaces[worker]) workspaces[worker] = formatter.workspace();
            out.clear();
            const std::size_t from = piece * kRowsPerPiece;
            formatter.appendRows(out, from, std::min(rows, from + kRowsPerPiece), *workspaces[worker]);
          },
          [&](std::size_t, std::string& in) {
            put(in);
            // After a failed write the rest is neither made nor written.
            if (writeError) throw WriteFailed();
          });
    } catch (const WriteFailed&) {
      // Reported below with its reason.
    }
    if (!writeError && std::fflush(stdout) != 0) writeError = errno ? errno : EIO;
    if (writeError) {
      std::cerr << "tabulex-sql: no se puede escribir el resultado: " << tabulex::systemErrorText(writeError) << '\n';
      return 1;
    }
    // Everything is written: the result, the catalog's tables and their
    // dictionaries (hundreds of megabytes in many blocks) need not be freed
    // one by one, the system takes the whole heap back at once.
    std::cerr.flush();
    ::_exit(0);
  } catch (const tabulex::engine::EngineError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
