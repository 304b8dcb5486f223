#pragma once
#include <memory>
#include <stdexcept>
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

// The columns of a table, one per field. A column is shared, never copied: a
// table read again with more columns keeps the ones read before, at the same
// address. A field whose column was not asked for has none (`loaded` is false).
class ColumnList {
 public:
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const Column& operator[](std::size_t i) const { return *items_[i]; }
  // Checked: throws std::out_of_range past the end or for a column not read.
  const Column& at(std::size_t i) const {
    if (!items_.at(i)) throw std::out_of_range("column not read");
    return *items_[i];
  }
  bool loaded(std::size_t i) const { return items_[i] != nullptr; }
  const std::shared_ptr<const Column>& shared(std::size_t i) const { return items_[i]; }
  void resize(std::size_t n) { items_.resize(n); }
  void set(std::size_t i, std::shared_ptr<const Column> column) { items_[i] = std::move(column); }
  void push_back(std::shared_ptr<const Column> column) { items_.push_back(std::move(column)); }
  void push_back(Column column) { items_.push_back(std::make_shared<const Column>(std::move(column))); }
  // The field whose column `column` is; -1 when it is none of them.
  int indexOf(const Column* column) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == column) return static_cast<int>(i);
    return -1;
  }

 private:
  std::vector<std::shared_ptr<const Column>> items_;
};

// What the reader noted about a table, in the order they are shown: the
// table's own notes, then each read field's (in field order), then the file's.
struct TableNotes {
  std::vector<std::string> head;
  std::vector<std::string> perField;  // one per field, empty when none
  std::vector<std::string> tail;
};

// A table read into memory: its fields and one Column per field read.
struct Table {
  std::string path;   // the file it came from
  std::string name;   // table name (file name without extension)
  std::vector<FieldInfo> fields;
  ColumnList columns;
  std::size_t rowCount = 0;
  std::vector<std::string> notes;  // e.g. fields skipped while reading, with why
  TableNotes noteParts;            // the same notes in parts, for reads of more fields

  // Case-insensitive (ASCII) field lookup; -1 when absent.
  int fieldIndex(std::string_view fieldName) const;
  // Whether every field has its column.
  bool complete() const;
  // Sets `notes` from `noteParts`, keeping only the notes of fields read.
  void assembleNotes();
};

// ASCII case-insensitive equality, used for every name the engine matches.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace tabulex::engine
