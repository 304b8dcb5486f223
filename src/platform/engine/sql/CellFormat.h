#pragma once
#include <cstddef>
#include <cstdint>

namespace tabulex::engine::sql {

// The text of one typed value written at `p`; each returns the end of what it
// wrote, never more than kMaxCellFormat bytes. Dates as YYYY-MM-DD, times as
// HH:MM:SS[.mmm], floats as printf's "%.15g": the same texts printf gives,
// without its format parsing.
constexpr std::size_t kMaxCellFormat = 48;

char* writeInteger(char* p, std::int64_t value);
char* writeFloat(char* p, double value);
char* writeDate(char* p, std::int64_t days);
char* writeTime(char* p, std::int64_t ms);
char* writeTimestamp(char* p, std::int64_t ms);

}  // namespace tabulex::engine::sql
