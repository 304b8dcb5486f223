#include "CodePage.h"

#include <cerrno>

#include "EngineError.h"

namespace tabulex::engine {

CodePage::CodePage(int codePage, const std::string& tablePath) : number_(codePage) {
  const std::string name = "CP" + std::to_string(codePage);
  cd_ = iconv_open("UTF-8", name.c_str());
  if (cd_ == reinterpret_cast<iconv_t>(-1))
    throw EngineError("La tabla " + tablePath + " usa la página de códigos " + std::to_string(codePage) +
                      ", que este sistema no sabe convertir");
  buildTable();
}

bool CodePage::known(int codePage) {
  if (codePage <= 0) return false;
  const std::string name = "CP" + std::to_string(codePage);
  const iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

namespace {
// Code pages whose glibc converters map each byte on its own (no combining
// of neighbours, as CP1255 and CP1258 do, and no double-byte characters).
bool singleByte(int codePage) {
  switch (codePage) {
    case 437: case 850: case 852: case 855: case 857: case 860: case 861: case 863: case 865: case 866:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1256: case 1257: return true;
    default: return false;
  }
}
}  // namespace

void CodePage::buildTable() {
  if (!singleByte(number_)) return;
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    const std::string utf8 = convert(std::string_view(&byte, 1));
    if (utf8.size() > sizeof upper_[0]) return;
    utf8.copy(upper_[b - 0x80], utf8.size());
    upperLength_[b - 0x80] = static_cast<unsigned char>(utf8.size());
    all += utf8;
  }
  // Only when the bytes together convert as they do one by one.
  std::string upperBytes;
  for (int b = 0x80; b <= 0xFF; ++b) upperBytes += static_cast<char>(b);
  byTable_ = convert(upperBytes) == all;
}

CodePage::~CodePage() { iconv_close(cd_); }

std::string CodePage::toUtf8(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text)
    if (c >= 0x80) { ascii = false; break; }
  if (ascii) return std::string(text);
  if (!byTable_) return convert(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (unsigned char c : text) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else out.append(upper_[c - 0x80], upperLength_[c - 0x80]);
  }
  return out;
}

std::string CodePage::convert(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd_, &in, &inLeft, &dst, &outLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: one byte the code page does not define.
      out.append("\xEF\xBF\xBD");
      ++in;
      --inLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace tabulex::engine
