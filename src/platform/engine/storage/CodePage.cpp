#include "CodePage.h"

#include <algorithm>

#include "CodePageTables.h"
#include "EngineError.h"

namespace tabulex::engine {

namespace {

const CodePageTable* find(int codePage) {
  for (int i = 0; i < kCodePageTableCount; ++i)
    if (kCodePageTables[i].number == codePage) return &kCodePageTables[i];
  return nullptr;
}

}  // namespace

CodePage::CodePage(int codePage, const std::string& tablePath) : number_(codePage), table_(find(codePage)) {
  if (!table_)
    throw EngineError("La tabla " + tablePath + " usa la página de códigos " + std::to_string(codePage) +
                      ", que este sistema no sabe convertir");
}

bool CodePage::known(int codePage) { return find(codePage) != nullptr; }

std::string CodePage::toUtf8(std::string_view text) const {
  if (table_->asciiSame && std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  const CodePagePair* pairs = table_->pairs;
  const CodePagePair* pairsEnd = pairs + table_->pairCount;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (pairs != pairsEnd && i + 1 < text.size()) {
      const auto key = static_cast<unsigned short>(c << 8 | static_cast<unsigned char>(text[i + 1]));
      const CodePagePair* p =
          std::lower_bound(pairs, pairsEnd, key, [](const CodePagePair& e, unsigned short k) { return e.key < k; });
      if (p != pairsEnd && p->key == key) {
        out += p->utf8;
        ++i;
        continue;
      }
    }
    if (c < 0x80 && table_->asciiSame) out.push_back(static_cast<char>(c));
    else out += table_->singles[c];
  }
  return out;
}

}  // namespace tabulex::engine
