#pragma once
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParadoxWriter.h"

namespace tabulex::enginetest {

// One table declared inline in a case file, written to disk before the
// statements run.
struct CaseTable {
  std::string path;      // relative to the case folder, without extension
  std::string password;  // empty: not encrypted
  std::vector<pxwrite::PxField> fields;
  std::vector<std::vector<pxwrite::PxValue>> rows;
  int line = 0;
};

// One statement with what it must give: rows (header first, optional types
// line, then the rows, cells separated by '|') or an error whose message
// contains every expected line.
struct CaseStatement {
  bool expectError = false;
  std::string sql;
  std::vector<std::string> expected;
  std::vector<std::string> passwords;  // the session's passwords at that point
  std::string folder;                  // sub-folder used as database, "" for the case folder
  int line = 0;
};

struct CaseFile {
  std::vector<CaseTable> tables;
  std::vector<CaseStatement> statements;
};



namespace detail {
inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.emplace_back();
  return parts;
}

inline std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

inline int fixedSize(char type) {
  switch (type) {
    case 'D': case 'I': case '+': case 'T': return 4;
    case 'S': return 2;
    case 'L': return 1;
    default: return 8;  // N $ @
  }
}

// Cells: empty is null; '' is the empty text; dates as YYYY-MM-DD.
inline pxwrite::PxValue cellValue(const pxwrite::PxField& field, const std::string& cell) {
  if (cell.empty()) return std::monostate{};
  switch (field.type) {
    case 'A': return cell == "''" ? std::string() : cell;
    case 'D': {
      int y = 0, m = 0, d = 0;
      if (std::sscanf(cell.c_str(), "%d-%d-%d", &y, &m, &d) != 3) throw std::runtime_error("fecha '" + cell + "'");
      return pxwrite::PxDate{y, m, d};
    }
    case 'N': case '$': return std::stod(cell);
    case 'L': return cell == "true";
    default: return static_cast<std::int64_t>(std::stoll(cell));
  }
}
}  // namespace detail

using namespace detail;

// Reads a case file. Throws std::runtime_error with file:line on a malformed one.
inline CaseFile parseCaseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no se puede leer " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  CaseFile file;
  std::vector<std::string> passwords;
  std::string folder;
  std::size_t i = 0;
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(i + 1) + ": " + what);
  };
  // Lines up to the next blank line (or the end).
  auto block = [&]() {
    std::vector<std::string> out;
    while (i < lines.size() && !lines[i].empty()) out.push_back(lines[i++]);
    return out;
  };
  while (i < lines.size()) {
    const std::string& line = lines[i];
    const auto w = words(line);
    if (w.empty() || w[0][0] == '#') {
      ++i;
      continue;
    }
    if (w[0] == "table") {
      CaseTable t;
      t.line = static_cast<int>(i + 1);
      if (w.size() < 2) fail("falta la ruta de la tabla");
      t.path = w[1];
      if (w.size() == 4 && w[2] == "password") t.password = w[3];
      ++i;
      if (i >= lines.size()) fail("faltan los campos");
      for (const std::string& f : words(lines[i])) {
        const auto colon = f.find(':');
        if (colon == std::string::npos || colon + 1 >= f.size()) fail("campo sin tipo: " + f);
        pxwrite::PxField field{f.substr(0, colon), f[colon + 1], 0};
        field.size = field.type == 'A' ? std::stoi(f.substr(colon + 2)) : fixedSize(field.type);
        t.fields.push_back(field);
      }
      ++i;
      for (const std::string& row : block()) {
        const auto cells = split(row, '|');
        if (cells.size() != t.fields.size()) fail("la fila no tiene tantas celdas como campos: " + row);
        std::vector<pxwrite::PxValue> values;
        for (std::size_t c = 0; c < cells.size(); ++c) {
          try {
            values.push_back(cellValue(t.fields[c], cells[c]));
          } catch (const std::exception& e) {
            fail(std::string("celda no válida: ") + e.what());
          }
        }
        t.rows.push_back(std::move(values));
      }
      file.tables.push_back(std::move(t));
    } else if (w[0] == "password") {
      if (w.size() != 2) fail("password PALABRA");
      passwords.push_back(w[1]);
      ++i;
    } else if (w[0] == "nopasswords") {
      passwords.clear();
      ++i;
    } else if (w[0] == "folder") {
      folder = w.size() > 1 ? w[1] : std::string();
      ++i;
    } else if (w[0] == "query" || w[0] == "error") {
      CaseStatement s;
      s.line = static_cast<int>(i + 1);
      s.expectError = w[0] == "error";
      s.passwords = passwords;
      s.folder = folder;
      ++i;
      std::string sql;
      while (i < lines.size() && lines[i] != "----") {
        if (!sql.empty()) sql += "\n";
        sql += lines[i++];
      }
      if (i >= lines.size()) fail("falta '----'");
      ++i;
      s.sql = sql;
      s.expected = block();
      file.statements.push_back(std::move(s));
    } else {
      fail("directiva desconocida: " + w[0]);
    }
  }
  return file;
}

}  // namespace tabulex::enginetest
