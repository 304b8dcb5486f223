#pragma once
#include <cstdint>

namespace tabulex::engine {

// The value types the engine stores and returns.
// Integer, Date, Time, Timestamp and Logical live in 64-bit integers:
//   Date       days since 1970-01-01 (negative before)
//   Time       milliseconds since midnight
//   Timestamp  milliseconds since 1970-01-01T00:00:00
//   Logical    0 or 1
// Float lives in a double; Text is UTF-8, dictionary-encoded in columns.
enum class DataType : std::uint8_t { Text, Integer, Float, Date, Time, Timestamp, Logical };

const char* dataTypeName(DataType type);

// Proleptic Gregorian calendar helpers (no time zones involved).
std::int64_t daysFromCivil(int year, unsigned month, unsigned day);
void civilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day);
bool isValidCivilDate(int year, unsigned month, unsigned day);

// Dates the engine represents: 1 January of year 1 to 31 December 9999, as
// day numbers. Anything outside (a date far off by arithmetic) is null.
constexpr std::int64_t kFirstDateDay = -719162;  // 0001-01-01
constexpr std::int64_t kLastDateDay = 2932896;   // 9999-12-31
constexpr bool dateInRange(std::int64_t days) { return days >= kFirstDateDay && days <= kLastDateDay; }

}  // namespace tabulex::engine
