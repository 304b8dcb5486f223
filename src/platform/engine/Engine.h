#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Catalog.h"
#include "ResultSet.h"

namespace tabulex::engine {

namespace sql {
class KeyMapCache;
}

// Runs one SELECT statement of the local dialect over the tables of a folder.
// Read-only by construction. Throws EngineError on any failure.
class Engine {
 public:
  explicit Engine(std::shared_ptr<Catalog> catalog = std::make_shared<Catalog>());

  std::shared_ptr<const ResultSet> execute(const std::string& folder, const std::string& sql,
                                           const std::vector<std::string>& passwords) const;

  Catalog& catalog() const { return *catalog_; }

  // Forgets the tables read so far and the join key maps kept over them.
  // Results already returned keep only the columns they show: a caller done
  // with statements frees the rest now rather than when the engine ends.
  void dropCachedTables() const;

 private:
  std::shared_ptr<Catalog> catalog_;
  // Join key maps kept between statements over the same cached tables.
  std::shared_ptr<sql::KeyMapCache> keyMaps_;
};

}  // namespace tabulex::engine
