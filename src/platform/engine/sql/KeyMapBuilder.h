#pragma once
#include <memory>

#include "BoundSelect.h"
#include "KeyMapCache.h"

namespace tabulex::engine::sql {

// How the dictionary entries of a text key column `left` meet those of the
// joined table's key column `right`.
std::shared_ptr<const KeyMap> buildKeyMap(const Column& left, const Column& right);

// Builds the text key maps the statement's joins will need and `cache` lacks,
// several at once on the machine's processors when there is more than one
// large one, and stores them in `cache` for the joins to find.
void prepareKeyMaps(const BoundSelect& select, KeyMapCache& cache);

}  // namespace tabulex::engine::sql
