#pragma once
#include <string>
#include <vector>

#include "ParadoxWriter.h"
#include "SourceRows.h"

namespace tabulex::sourcegen {

// The password the institute's tables are protected with.
inline constexpr const char* kDefaultPassword = "kelpav7";

// The layout of each source table: its name, its fields in order and the
// values of one row in that order. Every table of a source database is
// described here and nowhere else.
template <class Row>
struct TableOf;

#define TABULEX_SOURCE_TABLE(Row)                                  \
  template <>                                                      \
  struct TableOf<Row> {                                            \
    static const char* name();                                     \
    static const std::vector<pxwrite::PxField>& fields();          \
    static std::vector<pxwrite::PxValue> values(const Row& row);   \
  };

TABULEX_SOURCE_TABLE(Plantel)
TABULEX_SOURCE_TABLE(Municipio)
TABULEX_SOURCE_TABLE(AlumnoCurso)
TABULEX_SOURCE_TABLE(Prospecto)
TABULEX_SOURCE_TABLE(Alumno)
TABULEX_SOURCE_TABLE(Autorizacion)
TABULEX_SOURCE_TABLE(Curso)
TABULEX_SOURCE_TABLE(Especialidad)
TABULEX_SOURCE_TABLE(Area)

#undef TABULEX_SOURCE_TABLE

// The seven tables of a campus folder, in the order they are written.
const std::vector<std::string>& campusTableNames();

// File name of a table on disk ("Alumnos" -> "Alumnos.DB").
std::string tableFileName(const std::string& table);

}  // namespace tabulex::sourcegen
