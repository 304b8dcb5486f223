#include "DateLiteral.h"

#include <cctype>
#include <vector>

#include "DataType.h"

namespace tabulex::engine::sql {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Digits only, 1 to maxDigits of them.
std::optional<int> number(std::string_view s, std::size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}
}  // namespace

std::optional<std::int64_t> parseDateLiteral(std::string_view text) {
  text = trim(text);
  const std::size_t first = text.find_first_of("/-.");
  if (first == std::string_view::npos) return std::nullopt;
  const char sep = text[first];
  const std::size_t second = text.find(sep, first + 1);
  if (second == std::string_view::npos || text.find(sep, second + 1) != std::string_view::npos)
    return std::nullopt;
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view c = text.substr(second + 1);
  std::optional<int> year, month, day;
  if (a.size() == 4) {  // ISO order
    year = number(a, 4);
    month = number(b, 2);
    day = number(c, 2);
  } else {
    month = number(a, 2);
    day = number(b, 2);
    year = c.size() == 4 ? number(c, 4) : std::nullopt;
  }
  if (!year || !month || !day) return std::nullopt;
  if (!isValidCivilDate(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day))) return std::nullopt;
  return daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

std::optional<std::int64_t> parseTimeLiteral(std::string_view text) {
  text = trim(text);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const auto h = number(parts[0], 2);
  const auto m = number(parts[1], 2);
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  std::int64_t ms = (*h * 60LL + *m) * 60000;
  if (parts.size() == 3) {
    std::string_view sec = parts[2];
    std::string_view frac;
    if (const std::size_t dot = sec.find('.'); dot != std::string_view::npos) {
      frac = sec.substr(dot + 1);
      sec = sec.substr(0, dot);
      if (frac.empty()) return std::nullopt;
    }
    const auto s = number(sec, 2);
    if (!s || *s > 59) return std::nullopt;
    ms += *s * 1000LL;
    if (!frac.empty()) {
      const auto f = number(frac.substr(0, 3), 3);
      if (!f || !number(frac, 9)) return std::nullopt;
      int scaled = *f;
      for (std::size_t i = std::min<std::size_t>(frac.size(), 3); i < 3; ++i) scaled *= 10;
      ms += scaled;
    }
  }
  return ms;
}

std::optional<std::int64_t> parseTimestampLiteral(std::string_view text) {
  text = trim(text);
  const std::size_t blank = text.find(' ');
  const auto date = parseDateLiteral(text.substr(0, blank));
  if (!date) return std::nullopt;
  std::int64_t ms = *date * 86400000LL;
  if (blank != std::string_view::npos) {
    const auto time = parseTimeLiteral(text.substr(blank + 1));
    if (!time) return std::nullopt;
    ms += *time;
  }
  return ms;
}

}  // namespace tabulex::engine::sql
