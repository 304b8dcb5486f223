#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Column.h"

namespace tabulex::engine {

struct FieldInfo {
  std::string name;   // as stored in the table (UTF-8)
  DataType type;
  int size = 0;       // declared size (characters for text), 0 when not meaningful
};

// A table read into memory: its fields and one Column per field.
struct Table {
  std::string path;   // the file it came from
  std::string name;   // table name (file name without extension)
  std::vector<FieldInfo> fields;
  std::vector<Column> columns;
  std::size_t rowCount = 0;
  std::vector<std::string> notes;  // e.g. fields skipped while reading, with why

  // Case-insensitive (ASCII) field lookup; -1 when absent.
  int fieldIndex(std::string_view fieldName) const;
};

// ASCII case-insensitive equality, used for every name the engine matches.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace tabulex::engine
