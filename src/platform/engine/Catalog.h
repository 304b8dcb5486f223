#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Table.h"
#include "storage/SystemFile.h"

namespace tabulex::engine {

class WorkerPool;

// Resolves table references against a folder and keeps each table's columns
// read once while its file is unchanged (same path, size, modification time
// and identity). Columns are read as queries need them: a later query that
// needs more of a table's fields reads only the missing ones.
class Catalog {
 public:
  virtual ~Catalog() = default;

  // `reference` is a table name ("Planteles") or a relative path
  // ("PL07\AlumnosCursos", "KBLM/Municipios"), with or without ".DB". Each path
  // component is matched without regard to case. `passwords` are the session's
  // registered passwords, tried on encrypted tables.
  // Throws EngineError naming the path and what is wrong.
  // The table with every column read.
  virtual std::shared_ptr<const Table> open(const std::string& folder, const std::string& reference,
                                            const std::vector<std::string>& passwords);
  // The table with its fields known, from its header alone unless it is
  // cached; its columns are those read so far (maybe none).
  virtual std::shared_ptr<const Table> describe(const std::string& folder, const std::string& reference,
                                                const std::vector<std::string>& passwords);
  // `table` (from describe) with at least the columns of `fields` (by field
  // index) read. When the file changed since, the table read now, whose
  // fields may differ. `pool` lends threads for the read.
  virtual std::shared_ptr<const Table> load(const std::shared_ptr<const Table>& table,
                                            const std::vector<std::string>& passwords,
                                            const std::vector<bool>& fields, WorkerPool* pool = nullptr);

  // Resolves the reference to an existing file path, or throws EngineError.
  static std::string resolve(const std::string& folder, const std::string& reference);

  // The code page every table is read in, whatever its header says; 0 (the
  // start) trusts each header. A change forgets the tables read so far.
  void setCodePage(int codePage);
  int codePage() const;

  std::size_t cachedTables() const;
  void clear();

 private:
  struct Entry {
    systemfile::Stamp stamp;
    std::shared_ptr<const Table> table;
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> cache_;
  int codePage_ = 0;
};

}  // namespace tabulex::engine
