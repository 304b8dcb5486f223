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
}

CodePage::~CodePage() { iconv_close(cd_); }

std::string CodePage::toUtf8(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text)
    if (c >= 0x80) { ascii = false; break; }
  if (ascii) return std::string(text);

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
