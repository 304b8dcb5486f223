#include "Table.h"

#include <cctype>

namespace tabulex::engine {

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

int Table::fieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (equalsNoCase(fields[i].name, fieldName)) return static_cast<int>(i);
  return -1;
}

bool Table::complete() const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (!columns.loaded(i)) return false;
  return columns.size() == fields.size();
}

void Table::assembleNotes() {
  notes = noteParts.head;
  for (std::size_t i = 0; i < noteParts.perField.size(); ++i)
    if (!noteParts.perField[i].empty() && i < columns.size() && columns.loaded(i)) notes.push_back(noteParts.perField[i]);
  notes.insert(notes.end(), noteParts.tail.begin(), noteParts.tail.end());
}

}  // namespace tabulex::engine
