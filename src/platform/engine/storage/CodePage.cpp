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

const char* lookup(const CodePageSequence* begin, std::size_t count, std::uint32_t key) {
  const CodePageSequence* end = begin + count;
  const CodePageSequence* p =
      std::lower_bound(begin, end, key, [](const CodePageSequence& e, std::uint32_t k) { return e.key < k; });
  return p != end && p->key == key ? p->utf8 : nullptr;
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
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (table_->tripleCount > 0 && i + 2 < text.size()) {
      if (const char* utf8 = lookup(table_->triples, table_->tripleCount, byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2))) {
        out += utf8;
        i += 2;
        continue;
      }
    }
    if (table_->pairCount > 0 && i + 1 < text.size()) {
      if (const char* utf8 = lookup(table_->pairs, table_->pairCount, byte(i) << 8 | byte(i + 1))) {
        out += utf8;
        ++i;
        continue;
      }
    }
    const std::uint32_t c = byte(i);
    if (c < 0x80 && table_->asciiSame) out.push_back(static_cast<char>(c));
    else out += table_->singles[c];
  }
  return out;
}

}  // namespace tabulex::engine
