#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "BulkTableWriter.h"
#include "ParadoxWriter.h"
#include "SourceDb.h"
#include "SourceSchema.h"

namespace tabulex::sourcegen {

// pxlib stores its own heap addresses in the header's pointer slots, which
// readers ignore, the time of writing and an uninitialised byte; zeroing them
// makes equal tables equal files.
void clearWriterTraces(const std::filesystem::path& table);

struct WrittenTable {
  std::string path;  // relative to the source folder, e.g. "PL01/Alumnos.DB"
  std::size_t rows = 0;
};

// Writes a source database into a folder (created when missing): Planteles at
// the top, Municipios in the default folder and the seven tables of each
// campus in a folder named by its key. Existing tables are replaced.
class SourceDbWriter {
 public:
  explicit SourceDbWriter(std::filesystem::path folder, std::string password = kDefaultPassword);

  void write(const SourceDb& db);
  void writePlanteles(const std::vector<Plantel>& rows);
  void writeMunicipios(const std::string& defaultFolder, const std::vector<Municipio>& rows);
  void writeCampus(const std::string& key, const CampusTables& tables);

  // One table at `relative` (folder and file name) from rows of any table kind.
  // Tables of kBulkRows rows or more go through BulkTableWriter.
  template <class Row>
  void writeTable(const std::filesystem::path& relative, const std::vector<Row>& rows) {
    const std::filesystem::path full = prepare(relative);
    if (rows.size() >= kBulkRows)
      writeRows<BulkTableWriter>(full, rows);
    else
      writeRows<pxwrite::ParadoxWriter>(full, rows);
    clearWriterTraces(full);
    written_.push_back({relative.generic_string(), rows.size()});
  }

  static constexpr std::size_t kBulkRows = 10000;

  const std::vector<WrittenTable>& written() const { return written_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Checks the sub-folder name and creates it; returns the table's full path.
  std::filesystem::path prepare(const std::filesystem::path& relative) const;
  template <class Writer, class Row>
  void writeRows(const std::filesystem::path& full, const std::vector<Row>& rows) const {
    Writer writer(full.string(), TableOf<Row>::fields(), password_);
    for (const Row& row : rows) writer.append(TableOf<Row>::values(row));
    writer.close();
  }

  std::filesystem::path folder_;
  std::string password_;
  std::vector<WrittenTable> written_;
};

}  // namespace tabulex::sourcegen
