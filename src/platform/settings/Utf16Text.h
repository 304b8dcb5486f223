#pragma once
#include <string>
#include <string_view>

namespace tabulex::settings {

// UTF-8 to UTF-16 and back. A byte that starts no valid UTF-8 sequence
// becomes U+FFFD; so does a lone surrogate on the way back.
void appendUtf16(std::u16string& out, std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace tabulex::settings
