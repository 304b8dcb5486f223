#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Table.h"

namespace tabulex::engine {

// Resolves table references against a folder and keeps each table read once
// while its file is unchanged (same path, size and modification time).
class Catalog {
 public:
  virtual ~Catalog() = default;

  // `reference` is a table name ("Planteles") or a relative path
  // ("PL07\AlumnosCursos", "KBLM/Municipios"), with or without ".DB". Each path
  // component is matched without regard to case. `passwords` are the session's
  // registered passwords, tried on encrypted tables.
  // Throws EngineError naming the path and what is wrong.
  virtual std::shared_ptr<const Table> open(const std::string& folder, const std::string& reference,
                                            const std::vector<std::string>& passwords);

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
    long long size = 0;
    long long mtimeNs = 0;
    std::shared_ptr<const Table> table;
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> cache_;
  int codePage_ = 0;
};

}  // namespace tabulex::engine
