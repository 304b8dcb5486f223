#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ParadoxWriter.h"
#include "SourceDb.h"
#include "SourceSchema.h"
#include "Utf8Path.h"

namespace tabulex::sourcegen {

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
  template <class Row>
  void writeTable(const std::filesystem::path& relative, const std::vector<Row>& rows) {
    const std::filesystem::path full = prepare(relative);
    pxwrite::ParadoxWriter writer(engine::utf8String(full), TableOf<Row>::fields(), password_);
    for (const Row& row : rows) writer.append(TableOf<Row>::values(row));
    writer.close();
    written_.push_back({relative.generic_string(), rows.size()});
  }

  const std::vector<WrittenTable>& written() const { return written_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Checks the sub-folder name and creates it; returns the table's full path.
  std::filesystem::path prepare(const std::filesystem::path& relative) const;

  std::filesystem::path folder_;
  std::string password_;
  std::vector<WrittenTable> written_;
};

}  // namespace tabulex::sourcegen
