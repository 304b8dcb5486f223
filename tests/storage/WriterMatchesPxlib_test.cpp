// The table writer gives, byte for byte, the file pxlib gives for the same
// fields, rows, password and code page (pxlib's chance bytes aside), and
// sound files where pxlib's are not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CodePage.h"
#include "CodePageEncoder.h"
#include "CodePageTables.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "PxlibTable.h"
#include "TempDir.h"

using namespace tabulex;
using pxwrite::PxDate;
using pxwrite::PxField;
using pxwrite::PxValue;

namespace {

using Rows = std::vector<std::vector<PxValue>>;

// One field of each type letter the writer takes, with '#' at sizes 1, 2 and 32; the cases reuse
// it plain, enciphered, empty and under code page 850.
const std::vector<PxField> kAllTypes = {
    {"Nombre", 'A', 40}, {"Letra", 'A', 1},  {"Nacido", 'D', 4}, {"Corto", 'S', 2},  {"Largo", 'I', 4},
    {"Cuenta", '+', 4},  {"Monto", 'N', 8},  {"Dinero", '$', 8}, {"Activo", 'L', 1}, {"Hora", 'T', 4},
    {"Marca", '@', 8},   {"Uno", '#', 1},    {"Dos", '#', 2},    {"Todo", '#', 32},
};

// Words each code page can hold.
std::vector<std::string> wordsFor(int codePage) {
  // Each list holds only characters its page can store, so no row fails to encode; the default
  // list serves 1252, the only other page the cases use.
  switch (codePage) {
    case 437: return {"Ñandú", "Über", "ÇA ½"};
    case 850: return {"Año", "ÉXITO", "Çà ø"};
    case 1250: return {"Łódź", "Žižkov", "Ostrava"};
    case 1251: return {"Привет", "Ёлка", "Жук"};
    default: return {"José Ñúñez", "€ 5", "Tecámac"};
  }
}

// Row `i` of a table: values over each type's range, a null now and then.
std::vector<PxValue> rowOf(const std::vector<PxField>& fields, int i, int codePage) {
  // The values reach each type's limits: years 1 and 9999, a leap day, ±32767 and ±2147483647 (one
  // past these is refused), negative zero and 1e300.
  static const PxDate dates[] = {{1, 1, 1}, {9999, 12, 31}, {2000, 2, 29}, {1999, 12, 31}, {1960, 3, 1}};
  static const std::int64_t shorts[] = {-32767, 32767, 0, -1, 123};
  static const std::int64_t longs[] = {-2147483647, 2147483647, 0, -1, 7919};
  static const double doubles[] = {-1234.5, 0.0, -0.0, 1e300, -1e-300, 0.1, 99.25};
  // pxlib misplaces the digits of a text without a point: those are tested apart.
  static const char* const decimals[] = {"12.5", "-0.123", "0.0", "-3.", "0.987654321", "-77.25"};
  // A '#' field of size 32 keeps all 32 digits after the point, so these fractions carry no whole
  // digit.
  static const char* const fractions[] = {"0.5", "-0.123", "0.", "-.0625"};
  const std::vector<std::string> words = wordsFor(codePage);
  std::vector<PxValue> row;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const PxField& f = fields[j];
    // Adding the field index shifts each pattern by column, so nulls fall on a diagonal: row 0
    // gets them in fields 2, 7 and 12, row 1 in fields 1, 6 and 11.
    const int k = i + static_cast<int>(j);
    if (k % 5 == 2) {
      row.emplace_back(std::monostate{});
      continue;
    }
    switch (f.type) {
      case 'A':
        // Wide text fields get a word of the page plus the row number, e.g. row 3, field 0 in 1252
        // gives "José Ñúñez 3".
        if (f.size >= 20) row.emplace_back(words[static_cast<std::size_t>(k) % words.size()] + " " + std::to_string(i));
        else row.emplace_back(std::string(1, static_cast<char>('a' + k % 26)));
        break;
      case 'D': row.emplace_back(dates[k % 5]); break;
      case 'S': row.emplace_back(k % 6 == 5 ? std::int64_t(i) : shorts[k % 5]); break;
      case 'I': row.emplace_back(k % 6 == 5 ? std::int64_t(i) * 7919 : longs[k % 5]); break;
      case '+': row.emplace_back(std::int64_t(i + 1)); break;
      // 86399999 is a day's last millisecond; other rows use whole seconds, which stay under a day
      // for at most 40 rows.
      case 'T': row.emplace_back(std::int64_t(k % 3 == 0 ? 86399999 : i * 1000)); break;
      case 'N':
      // Money and number fields sometimes receive an int64, so whole-number conversion is compared
      // with pxlib's as well.
      case '$': row.emplace_back(k % 8 == 7 ? PxValue(std::int64_t(-i)) : PxValue(doubles[k % 7])); break;
      case 'L': row.emplace_back(k % 2 == 0); break;
      case '@':
        if (k % 3 == 0) row.emplace_back(dates[k % 5]);
        else row.emplace_back(std::int64_t(k % 2 == 0 ? -86400000LL * 365 : 1600000000123LL + i));
        break;
      case '#':
        // Besides the texts, the narrower '#' fields take a multiple of -12.75 every fourth k.
        if (f.size == 32) row.emplace_back(std::string(fractions[k % 4]));  // no whole digits
        else if (k % 4 == 3) row.emplace_back(-12.75 * i);
        else row.emplace_back(std::string(decimals[k % 6]));
        break;
    }
  }
  return row;
}

Rows rowsOf(const std::vector<PxField>& fields, int count, int codePage) {
  Rows rows;
  for (int i = 0; i < count; ++i) rows.push_back(rowOf(fields, i, codePage));
  return rows;
}

// Names are padded with 'x' to nameLength, e.g. field 0 is "Campo0_" plus 18 x's, so 120 or 260
// fields need a larger header.
std::vector<PxField> manyFields(int count, int nameLength) {
  std::vector<PxField> fields;
  for (int i = 0; i < count; ++i) {
    std::string name = "Campo" + std::to_string(i) + "_";
    name += std::string(static_cast<std::size_t>(std::max(0, nameLength - static_cast<int>(name.size()))), 'x');
    fields.push_back({name, i % 3 == 0 ? 'A' : i % 3 == 1 ? 'I' : 'D', 20});
  }
  return fields;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ourTable(const std::string& path, const std::vector<PxField>& fields, const Rows& rows,
                     const std::string& password, int codePage) {
  pxwrite::ParadoxWriter w(path, fields, password, codePage);
  for (const auto& row : rows) w.append(row);
  // close() comes before readAll; the writer itself is destroyed only on return, after the file
  // was read.
  w.close();
  return readAll(path);
}

// Where two files first differ ("" when equal).
std::string difference(const std::string& ours, const std::string& theirs) {
  if (ours == theirs) return "";
  std::size_t i = 0;
  while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
  return "tamaños " + std::to_string(ours.size()) + "/" + std::to_string(theirs.size()) + ", primer byte distinto en 0x" +
         [&] {
           char hex[16];
           std::snprintf(hex, sizeof hex, "%zx", i);
           return std::string(hex);
         }();
}

struct Case {
  const char* what;
  std::vector<PxField> fields;
  int rows;
  std::string password;
  int codePage;
  std::string file;
};

}  // namespace

TEST(WriterMatchesPxlib, SameBytesForEveryCase) {
  const std::vector<PxField> narrow = {{"Id", 'I', 4}, {"Nombre", 'A', 20}};  // 24 bytes: 85 to a 2 KB block
  const std::vector<PxField> middle = {{"Id", 'I', 4}, {"Texto", 'A', 100}};  // 104 bytes: 3 KB blocks, 29 each
  const std::vector<PxField> wide = {{"Id", 'I', 4}, {"Texto", 'A', 200}};    // 204 bytes: 16 KB blocks
  const std::string longPassword(40, 'k');
  // Row counts sit around block capacity: 85 narrow rows fill one block, 86 start a second,
  // 85*12+7 leave a thirteenth partly filled, 88 and 165 spill into a new block.
  const std::vector<Case> cases = {
      {"todos los tipos", kAllTypes, 40, "", 1252, "Tipos.DB"},
      {"todos los tipos, cifrada", kAllTypes, 40, "kelpav7", 1252, "Tipos.DB"},
      {"vacía", kAllTypes, 0, "", 1252, "Vacia.DB"},
      {"vacía, cifrada", kAllTypes, 0, "kelpav7", 1252, "Vacia.DB"},
      {"una fila", narrow, 1, "", 1252, "Una.DB"},
      {"un bloque justo", narrow, 85, "", 1252, "Bloque.DB"},
      {"un bloque y una fila", narrow, 86, "kelpav7", 1252, "Bloque.DB"},
      {"muchos bloques, contraseña larga", narrow, 85 * 12 + 7, longPassword, 1252, "Muchos.DB"},
      {"bloques de 3 KB", middle, 29 * 3 + 1, "a", 1252, "Medio.DB"},
      {"bloques de 16 KB", wide, 80 * 2 + 5, "kelpav7", 1252, "Ancho.DB"},
      {"página 437", narrow, 30, "", 437, "Dos437.DB"},
      {"página 850, cifrada", kAllTypes, 30, "kelpav7", 850, "Dos850.DB"},
      {"página 1250", narrow, 30, "", 1250, "Centro.DB"},
      {"página 1251", narrow, 30, "kelpav7", 1251, "Cirilico.DB"},
      {"nombres largos, cabecera de 4 KB", manyFields(120, 25), 10, "", 1252, "Largos.DB"},
      {"nombres largos, cabecera de 8 KB", manyFields(260, 25), 3, "kelpav7", 1252, "Larguisimos.DB"},
      {"nombre de tabla largo", narrow, 3, "", 1252, std::string(200, 'T') + ".DB"},
  };
  TempDir dir;
  // Separate folders let both writers use the same file name, so anything the file keeps of its
  // name matches.
  std::filesystem::create_directories(dir.file("nuestro"));
  std::filesystem::create_directories(dir.file("pxlib"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rows rows = rowsOf(c.fields, c.rows, c.codePage);
    const std::string ours = ourTable(dir.file("nuestro/" + c.file), c.fields, rows, c.password, c.codePage);
    std::string theirs = pxlibtable::write(dir.file("pxlib/" + c.file), c.fields, rows, c.password, c.codePage);
    // theirs is adjusted against ours before comparing, for the bytes pxlib sets by chance.
    pxlibtable::clearTraces(theirs, ours);
    EXPECT_EQ(difference(ours, theirs), "");
    // And the reader takes it whole.
    const auto table = engine::readParadoxTable(dir.file("nuestro/" + c.file), {c.password});
    EXPECT_EQ(table->rowCount, static_cast<std::size_t>(c.rows));
    EXPECT_TRUE(table->notes.empty());
  }
}

// Every text the reader makes of a code page's bytes, the writer's encoder
// turns back into bytes that read as that text; for the one-byte code pages
// the bytes are iconv's. (In 932 and 950 some characters have two byte
// pairs; the encoder writes the first, iconv sometimes the other.)
TEST(WriterMatchesPxlib, CodePagesEncodeAsTheReaderDecodes) {
  for (int t = 0; t < engine::kCodePageTableCount; ++t) {
    const engine::CodePageTable& table = engine::kCodePageTables[t];
    SCOPED_TRACE(table.number);
    const pxwrite::CodePageEncoder encoder(table.number);
    const engine::CodePage decoder(table.number, "prueba");
    const bool oneByte = table.pairCount == 0 && table.tripleCount == 0;
    // iconv is opened only to learn whether the host knows this page; on -1 the iconv comparison
    // is skipped.
    iconv_t cd = iconv_open(("CP" + std::to_string(table.number)).c_str(), "UTF-8");
    int checked = 0;
    const auto check = [&](const std::string& text) {
      if (text.empty() || text == "\xEF\xBF\xBD") return;
      std::string ours;
      // ASSERT_TRUE inside the lambda only returns from this check, so the remaining entries are
      // still tried.
      ASSERT_TRUE(encoder.encode(text, ours)) << text;
      EXPECT_EQ(decoder.toUtf8(ours), text);
      if (oneByte && cd != reinterpret_cast<iconv_t>(-1)) EXPECT_EQ(ours, pxlibtable::iconvTo(table.number, text)) << text;
      ++checked;
    };
    // Every single byte, then every two- and three-byte sequence of the table, goes through check.
    for (int b = 0; b < 256; ++b) check(table.singles[b]);
    for (std::size_t i = 0; i < table.pairCount; ++i) check(table.pairs[i].utf8);
    for (std::size_t i = 0; i < table.tripleCount; ++i) check(table.triples[i].utf8);
    // The count keeps a page whose entries are nearly all skipped from passing with almost nothing
    // checked.
    EXPECT_GT(checked, 100);
    std::string out;
    EXPECT_FALSE(encoder.encode("a🙂", out));  // not in any code page
    EXPECT_FALSE(encoder.encode("a\xC3", out));  // not UTF-8
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  EXPECT_THROW(pxwrite::CodePageEncoder(1234), std::runtime_error);
}
