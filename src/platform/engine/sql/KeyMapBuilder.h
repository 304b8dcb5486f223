#pragma once
#include <memory>

#include "BoundSelect.h"
#include "KeyMapCache.h"

namespace tabulex::engine::sql {

// How the dictionary entries of a text key column `left` meet those of the
// joined table's key column `right`. The smaller dictionary is indexed and
// the other one's texts looked up in it, both on the engine's pool.
std::shared_ptr<const KeyMap> buildKeyMap(const Column& left, const Column& right);

// Builds the large text key maps the statement's joins will need and `cache`
// lacks, and stores them in `cache` for the joins to find. Joins that look up
// the same key column (a base table joined to several tables on its one key)
// share one index of that column's texts.
void prepareKeyMaps(const BoundSelect& select, KeyMapCache& cache);

}  // namespace tabulex::engine::sql
