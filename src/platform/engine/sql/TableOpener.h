#pragma once
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Catalog.h"

namespace tabulex::engine::sql {

// Opens the tables of one statement at once, on a small pool of threads (at
// most one per processor), so that a cold query reads its files side by side
// instead of one after another. Each table's outcome (the table or the error
// its opening threw) is kept by position; the binder then takes them in the
// statement's order, so errors come out as they would one by one.
class TableOpener {
 public:
  struct Outcome {
    std::shared_ptr<const Table> table;
    std::exception_ptr error;
  };

  // `relativePaths`: one per table in statement order; an empty one is not
  // opened (the binder reports it).
  static std::vector<Outcome> openAll(Catalog& catalog, const std::string& folder,
                                      const std::vector<std::string>& relativePaths,
                                      const std::vector<std::string>& passwords);
};

}  // namespace tabulex::engine::sql
