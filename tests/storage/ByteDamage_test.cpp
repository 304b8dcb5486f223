/*
 * Damages one thing at a time in a valid Paradox table and checks that reading the bytes throws an
 * EngineError. The message must carry both the name passed in and a fragment of the expected
 * Spanish fault text. validTable writes the table once and returns its bytes. Each Damage case
 * edits its own copy, so no fault leaks into the next case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "EngineError.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"

using namespace tabulex;
using engine::EngineError;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A valid table of three 2 KB data blocks (header 0x800, 52 records of 39 bytes a block).
Bytes validTable(const TempDir& dir) {
  const std::string path = dir.file("base.db");
  {
    pxwrite::ParadoxWriter w(path, {{"Nombre", 'A', 35}, {"Id", 'I', 4}});
    for (int i = 0; i < 120; ++i) w.append({std::string("Fila ") + std::to_string(i), std::int64_t(i)});
  }
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* fault;
};

}  // namespace

TEST(ByteDamage, EveryCheckedFaultIsAnErrorNamingTheFile) {
  TempDir dir;
  const Bytes valid = validTable(dir);
  // With a 0x800-byte header and 2 KB blocks, block 1 starts at 0x800 and block 2 at 0x1000. The
  // first two bytes of each block are its next link, and bytes 4 and 5 are the field edited as its
  // data size.
  const std::size_t block1 = 0x800, block2 = 0x1000;
  // The undamaged bytes must read cleanly, so each failure below comes from its own damage.
  ASSERT_EQ(engine::readParadoxTableBytes("base.db", valid, {})->rowCount, 120u);
  const Damage cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, "demasiado corto"},
      {"foreign file", [](Bytes& b) { b.assign(4096, 'x'); }, "no es una tabla Paradox"},
      {"primary index type", [](Bytes& b) { b[4] = 1; }, "tipo de archivo 1"},
      {"unknown version", [](Bytes& b) { b[0x39] = 40; }, "versión 40"},
      {"block size", [](Bytes& b) { b[5] = 5; }, "tamaño de bloque"},
      {"header past the end", [](Bytes& b) { put16(b, 2, 0xF800); }, "tamaño de cabecera"},
      {"record size not the fields' sum", [](Bytes& b) { put16(b, 0, 40); }, "no es la suma"},
      {"unknown field type", [](Bytes& b) { b[0x78] = 0x30; }, "tipo desconocido"},
      {"no fields", [](Bytes& b) { put16(b, 0x21, 0); }, "número de campos"},
      {"first block out of range", [](Bytes& b) { put16(b, 0x0E, 9); }, "fuera del archivo"},
      {"next block out of range", [=](Bytes& b) { put16(b, block1, 77); }, "apunta al bloque 77"},
      {"chain loops back", [=](Bytes& b) { put16(b, block2, 1); }, "vuelve al bloque 1"},
      {"chain ends early", [=](Bytes& b) { put16(b, block2, 0); }, "los bloques de datos tienen 104"},
      {"more records than declared", [](Bytes& b) { b[6] = 100; }, "más registros"},
      {"truncated inside the last block", [](Bytes& b) { b.resize(0x1800 + 200); }, "truncado"},
      {"data size not whole records", [=](Bytes& b) { put16(b, block1 + 4, 40); }, "tamaño de datos no válido"},
      {"field name runs to the end", [](Bytes& b) {
         // Replaces every zero byte from 0x120 to the end of the header, so a field name finds no
         // terminator before the data.
         for (std::size_t i = 0x120; i < 0x800; ++i) if (b[i] == 0) b[i] = 'a';
       }, "no termina"},
  };
  for (const Damage& c : cases) {
    Bytes bytes = valid;
    c.apply(bytes);
    // A distinct name per case shows that the message quotes the name the caller passed, not a
    // fixed text.
    const std::string name = std::string("dañada-") + c.what + ".db";
    try {
      const auto t = engine::readParadoxTableBytes(name, bytes, {});
      // ADD_FAILURE rather than FAIL, so one damage that reads without error does not stop the
      // remaining cases.
      ADD_FAILURE() << c.what << ": read as " << t->rowCount << " rows";
    } catch (const EngineError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(name), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << ": " << message;
    }
  }
}
