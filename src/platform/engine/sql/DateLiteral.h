#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tabulex::engine::sql {

// Date literals of the dialect: month/day/year with "/", "-" or "." between
// the parts (the same one twice), or ISO year-month-day. The year has four
// digits. Returns days since 1970-01-01, or nothing when the text is not a
// valid date.
std::optional<std::int64_t> parseDateLiteral(std::string_view text);
// "HH:MM" or "HH:MM:SS" (seconds may carry a fraction): milliseconds since midnight.
std::optional<std::int64_t> parseTimeLiteral(std::string_view text);
// A date literal, optionally followed by a blank and a time: milliseconds since 1970.
std::optional<std::int64_t> parseTimestampLiteral(std::string_view text);

}  // namespace tabulex::engine::sql
