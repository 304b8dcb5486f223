#pragma once
#include <string>

#include "ResultSet.h"

namespace tabulex::engine::sql {

// The plain text of one result cell: dates as YYYY-MM-DD, times as HH:MM:SS,
// floats with up to 15 significant digits, logicals as true/false, null as "".
std::string cellText(const ResultColumn& column, std::size_t row);
// The same text appended to `out` (no string per cell).
void appendCellText(std::string& out, const ResultColumn& column, std::size_t row);

}  // namespace tabulex::engine::sql
