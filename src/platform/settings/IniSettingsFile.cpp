#include "IniSettingsFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Utf16Text.h"
#include "storage/Utf8Path.h"

namespace tabulex::settings {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A key or section name: "\" stands for "/", "%XX" for a Latin-1 character
// and "%UXXXX" for a UTF-16 unit; a "%" without them is itself.
std::string unescapedKey(std::string_view key) {
  std::u16string out;
  std::size_t i = 0;
  std::size_t plain = 0;  // start of the bytes not yet copied
  const auto flush = [&](std::size_t to) { appendUtf16(out, key.substr(plain, to - plain)); };
  while (i < key.size()) {
    if (key[i] == '\\') {
      flush(i);
      out += u'/';
      plain = ++i;
    } else if (key[i] == '%') {
      std::size_t first = i + 1;
      std::size_t digits = 2;
      if (first < key.size() && key[first] == 'U') ++first, digits = 4;
      unsigned value = 0;
      bool ok = first + digits <= key.size();
      for (std::size_t k = 0; ok && k < digits; ++k) {
        const int d = hexValue(key[first + k]);
        ok = d >= 0;
        value = value * 16 + static_cast<unsigned>(d);
      }
      if (!ok) {
        ++i;  // the "%" stays as it is
        continue;
      }
      flush(i);
      out += static_cast<char16_t>(value);
      plain = i = first + digits;
    } else {
      ++i;
    }
  }
  flush(key.size());
  return toUtf8(out);
}

void chopTrailingSpaces(std::u16string& s, std::size_t limit) {
  while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
}

struct Unescaped {
  std::u16string text;
  bool isList = false;  // commas outside quotes made it a list of values
};

// A value: leading blanks skipped, trailing ones outside quotes dropped,
// quotes around any part, C escapes (\n, \t, \", \\, \xHHHH as a UTF-16 unit,
// octal), a backslash before a line break joins the lines.
Unescaped unescapedValue(std::string_view s) {
  Unescaped result;
  std::u16string& text = result.text;
  bool inQuotes = false;
  bool quoted = false;  // the current value had quotes: its blanks count
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipBlanks();
  std::size_t chopLimit = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
      if (i >= s.size()) return result;  // a backslash at the very end: the blanks before it stay
      const char e = s[i++];
      static constexpr std::string_view kFrom = "abfnrtv\"?'\\";
      static constexpr std::u16string_view kTo = u"\a\b\f\n\r\t\v\"?'\\";
      if (const auto k = kFrom.find(e); k != std::string_view::npos) {
        text += kTo[k];
        chopLimit = text.size();
        continue;
      }
      if (e == 'x' || (e >= '0' && e <= '7')) {
        const unsigned base = e == 'x' ? 16 : 8;
        if (base == 16 && i >= s.size()) return result;  // as a final backslash
        if (base == 16 && hexValue(s[i]) < 0) {
          chopLimit = text.size();  // "\x" without digits is dropped
          continue;
        }
        char16_t unit = base == 8 ? static_cast<char16_t>(e - '0') : 0;
        for (; i < s.size(); ++i) {
          const int d = hexValue(s[i]);
          if (d < 0 || (base == 8 && d > 7)) break;
          unit = static_cast<char16_t>(unit * base + static_cast<unsigned>(d));
        }
        text += unit;
        chopLimit = text.size();
        continue;
      }
      if ((e == '\n' || e == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != e) ++i;
      // Any other escaped character is dropped.
      chopLimit = text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = text.size();
      }
    } else if (c == ',' && !inQuotes) {
      // A list: only its being one matters here (it reads as an empty text).
      result.isList = true;
      if (!quoted) chopTrailingSpaces(text, chopLimit);
      text.clear();
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      // Plain characters (a comma too, inside quotes) up to the next special one.
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',') ++j;
      appendUtf16(text, s.substr(i, j - i));
      i = j;
    }
  }
  if (!quoted) chopTrailingSpaces(text, chopLimit);
  return result;
}

bool startsWith(std::u16string_view s, std::u16string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// QSettings' INI keys ignore case on Windows and keep it elsewhere. Our keys
// are ASCII: folding ASCII letters is enough to find them.
std::string lookupKey(std::string_view key) {
  std::string folded(key);
#ifdef _WIN32
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
  return folded;
}

}  // namespace

IniSettingsFile::IniSettingsFile(std::string_view data) {
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  std::string section;  // with its trailing "/", empty for the general one
  std::size_t pos = 0;
  while (pos < data.size()) {
    while (pos < data.size() && isSpace(data[pos])) ++pos;
    if (pos >= data.size()) break;
    if (data[pos] == ';') {  // a comment line
      while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') ++pos;
      continue;
    }
    // The line runs to a line break or ";" outside quotes; a backslash keeps
    // the next character (a line break too) in the line.
    const std::size_t start = pos;
    std::size_t equals = std::string_view::npos;
    bool inQuotes = false;
    while (pos < data.size()) {
      const char c = data[pos];
      if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) break;
      ++pos;
      if (c == '=' && equals == std::string_view::npos) {
        equals = pos - 1;
      } else if (c == '"') {
        inQuotes = !inQuotes;
      } else if (c == '\\' && pos < data.size()) {
        const char next = data[pos++];
        if (pos < data.size() && ((next == '\n' && data[pos] == '\r') || (next == '\r' && data[pos] == '\n'))) ++pos;
      }
    }
    const std::string_view line = data.substr(start, pos - start);
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view name = trimmed(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      if (equalsIgnoringCase(name, "general")) {
        section.clear();
      } else {
        section = equalsIgnoringCase(name, "%general") ? std::string("General") : unescapedKey(name);
        section += '/';
      }
      continue;
    }
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals - start));
    if (key.empty()) continue;
    const std::string name = unescapedKey(key);
    // QSettings looks a key with a "/" up in its section only: in the
    // general section such a key is listed but never found.
    if (section.empty() && name.find('/') != std::string::npos) continue;
    raw_[lookupKey(section + name)] = std::string(line.substr(equals - start + 1));
  }
}

std::optional<IniSettingsFile> IniSettingsFile::load(const std::string& utf8Path) {
  const std::filesystem::path path = engine::utf8Path(utf8Path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return IniSettingsFile(contents);
  } catch (const std::ios_base::failure&) {
    return std::nullopt;  // a read error
  }
}

bool IniSettingsFile::contains(std::string_view key) const { return raw_.count(lookupKey(key)) > 0; }

std::optional<std::string> IniSettingsFile::text(std::string_view key) const {
  const auto found = raw_.find(lookupKey(key));
  if (found == raw_.end()) return std::nullopt;
  const Unescaped value = unescapedValue(found->second);
  if (value.isList) return std::string();
  const std::u16string_view s = value.text;
  if (startsWith(s, u"@") && !s.empty() && s.back() == u')') {
    if (startsWith(s, u"@ByteArray(")) {
      // Bytes (each character's low eight bits, as Qt keeps them), read as UTF-8.
      std::string bytes;
      for (const char16_t c : s.substr(11, s.size() - 12)) bytes += c <= 0xFF ? static_cast<char>(c) : '?';
      std::u16string decoded;
      appendUtf16(decoded, bytes);
      return toUtf8(decoded);
    }
    if (startsWith(s, u"@String(")) return toUtf8(s.substr(8, s.size() - 9));
    if (startsWith(s, u"@Variant(") || startsWith(s, u"@DateTime("))
      throw std::runtime_error("La configuración " + std::string(key) +
                               " guarda un valor de un tipo que solo Tabulex puede leer; vuelva a escribirla desde Tabulex");
    if (startsWith(s, u"@Rect(") || startsWith(s, u"@Size(") || startsWith(s, u"@Point(") || s == u"@Invalid()")
      return std::string();  // no text
  }
  if (startsWith(s, u"@@")) return toUtf8(s.substr(1));
  return toUtf8(s);
}

}  // namespace tabulex::settings
