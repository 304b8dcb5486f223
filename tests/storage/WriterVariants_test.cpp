// Tables as BDE-era writers store them, beyond what pxlib writes: filler
// nibbles in BCD, binary fields with no leader, code pages named wrong or not
// at all, enciphered memo files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineError.h"
#include "CodePage.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "PatchedTable.h"
#include "ParadoxCipher.h"
#include "TempDir.h"

extern "C" {
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
void px_encrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long size);
}

using namespace tabulex;
using engine::EngineError;
using engine::readParadoxTable;

namespace fs = std::filesystem;

namespace {

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineError& e) {
    return e.what();
  }
  return "(no error)";
}

std::string joined(const std::vector<std::string>& notes) {
  std::string all;
  for (const std::string& n : notes) all += n + "\n";
  return all;
}

// Sets digit `i` (0..31) of the BCD value at `offset` to the raw nibble `nibble`.
void setNibble(PatchedTable& t, std::size_t offset, int i, std::uint8_t nibble) {
  std::uint8_t& byte = t.at(offset + 1 + static_cast<std::size_t>(i) / 2);
  byte = i % 2 == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | nibble << 4) : static_cast<std::uint8_t>((byte & 0xF0) | nibble);
}

}  // namespace

TEST(WriterVariants, BcdDigitsBeyondTheValueAreIgnoredWhateverTheyHold) {
  TempDir dir;
  const std::string path = dir.file("Bcd.DB");
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Frac", '#', 32}, {"Dos", '#', 2}});
    w.append({std::int64_t(1), std::string("0.123"), std::string("12.5")});
    w.append({std::int64_t(2), std::string("-0.123"), std::string("-3")});
    w.append({std::int64_t(3), std::string("0.9999"), std::string("7.25")});
    w.append({std::int64_t(4), std::string("0.5"), std::string("1")});
  }
  PatchedTable t(path);
  ASSERT_GE(t.at(0x39), 5) << "a 4.0+ header";
  // The writing software fills the decimal places the value does not reach:
  // nibbles above 9 (complemented ones for negative values).
  const int used[] = {3, 3, 4, 1};
  for (int row = 0; row < 4; ++row) {
    const std::size_t frac = t.record(row) + 4;
    const bool negative = row == 1;
    for (int i = used[row]; i < 32; ++i) setNibble(t, frac, i, negative ? 0x2 : 0xF);
  }
  // A nibble above 9 among the whole digits the value uses is still a fault.
  setNibble(t, t.record(3) + 4 + 17, 29, 0xC);
  t.save();

  const auto table = readParadoxTable(path, {});
  const auto& frac = table->columns[1];
  ASSERT_FALSE(frac.isNull(0));
  EXPECT_DOUBLE_EQ(frac.floatAt(0), 0.123);
  ASSERT_FALSE(frac.isNull(1));
  EXPECT_DOUBLE_EQ(frac.floatAt(1), -0.123);
  ASSERT_FALSE(frac.isNull(2));
  EXPECT_DOUBLE_EQ(frac.floatAt(2), 0.9999);
  EXPECT_DOUBLE_EQ(frac.floatAt(3), 0.5);
  const auto& dos = table->columns[2];
  EXPECT_DOUBLE_EQ(dos.floatAt(0), 12.5);
  EXPECT_DOUBLE_EQ(dos.floatAt(1), -3);
  EXPECT_DOUBLE_EQ(dos.floatAt(2), 7.25);
  EXPECT_TRUE(dos.isNull(3));
  ASSERT_EQ(table->notes.size(), 1u) << joined(table->notes);
  EXPECT_NE(table->notes[0].find("1 valores del campo \"Dos\""), std::string::npos) << table->notes[0];
}

TEST(WriterVariants, BinaryFieldsWithoutLeaderAreColumnsThatSayWhatTheyHold) {
  TempDir dir;
  const std::string path = dir.file("Fotos.DB");
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Foto", 'A', 10}, {"Ole", 'A', 12}, {"Datos", 'A', 10}});
    for (int id = 1; id <= 2; ++id) w.append({std::int64_t(id), std::monostate{}, std::monostate{}, std::monostate{}});
  }
  PatchedTable t(path);
  t.fieldType(1) = 0x10;  // graphic, the 10-byte reference alone
  t.fieldType(2) = 0x0F;  // OLE with a 2-byte leader
  t.fieldType(3) = 0x0D;  // binary
  t.put32(t.record(0) + 4 + 4, 2048);
  t.put32(t.record(0) + 14 + 2 + 4, 77);
  t.put32(t.record(1) + 26 + 4, 5);
  t.save();

  const auto table = readParadoxTable(path, {});
  ASSERT_EQ(table->fields.size(), 4u);
  EXPECT_EQ(table->fields[1].name, "Foto");
  EXPECT_EQ(table->columns[1].textAt(0), "(binario, 2048 bytes)");
  EXPECT_TRUE(table->columns[1].isNull(1));
  EXPECT_EQ(table->columns[2].textAt(0), "(binario, 77 bytes)");
  EXPECT_TRUE(table->columns[2].isNull(1));
  EXPECT_TRUE(table->columns[3].isNull(0));
  EXPECT_EQ(table->columns[3].textAt(1), "(binario, 5 bytes)");
  EXPECT_TRUE(table->notes.empty()) << joined(table->notes);
}

TEST(WriterVariants, PlainMemoStillNeedsALeaderFormattedMemoDoesNot) {
  TempDir dir;
  const std::string path = dir.file("Memos.DB");
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Texto", 'A', 10}});
    w.append({std::int64_t(1), std::monostate{}});
  }
  PatchedTable t(path);
  t.fieldType(1) = 0x0E;  // formatted memo, no leader: read, though without its .MB file
  t.save();
  const auto table = readParadoxTable(path, {});
  EXPECT_EQ(table->fields.size(), 1u);
  ASSERT_EQ(table->notes.size(), 1u);
  EXPECT_NE(table->notes[0].find("\"Texto\" (memo con formato) se omite"), std::string::npos) << table->notes[0];

  t.fieldType(1) = 0x0C;  // plain memo
  t.save();
  // A fault in a file changed this very moment is taken for a rewrite in
  // progress: the table was written a while ago.
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
  EXPECT_NE(errorOf([&] { readParadoxTable(path, {}); }).find("el campo 2 declara un tamaño de 10 bytes"), std::string::npos);
}

TEST(WriterVariants, CodePageMissingOrWrongIsReadWithTheChosenOneAndANote) {
  TempDir dir;
  const std::string path = dir.file("Nombres.DB");
  {
    pxwrite::ParadoxWriter w(path, {{"Nombre", 'A', 20}}, {}, 1251);
    w.append({std::string("Иван Петров")});
  }
  PatchedTable t(path);
  t.setCodePage(0);
  t.save();
  auto table = readParadoxTable(path, {});
  ASSERT_EQ(table->notes.size(), 1u);
  EXPECT_NE(table->notes[0].find("no declara su página de códigos; se lee como 437"), std::string::npos) << table->notes[0];
  EXPECT_NE(table->columns[0].textAt(0), "Иван Петров");

  table = readParadoxTable(path, {}, 1251);
  EXPECT_EQ(table->columns[0].textAt(0), "Иван Петров");
  EXPECT_TRUE(table->notes.empty()) << joined(table->notes);

  // A header that names the wrong one (a double-byte page) is overruled too.
  t.setCodePage(936);
  t.save();
  EXPECT_EQ(readParadoxTable(path, {}, 1251)->columns[0].textAt(0), "Иван Петров");

  t.setCodePage(4242);  // no such code page: read as the default, with a note
  t.save();
  table = readParadoxTable(path, {});
  ASSERT_EQ(table->notes.size(), 1u);
  EXPECT_NE(table->notes[0].find("declara la página de códigos 4242, que este sistema no conoce"), std::string::npos)
      << table->notes[0];
}

TEST(WriterVariants, SingleByteCodePagesTheInstituteMayMeet) {
  for (int codePage : {437, 850, 852, 860, 863, 865, 866, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
    EXPECT_TRUE(engine::CodePage::known(codePage)) << codePage;
}

TEST(WriterVariants, EncryptedTablesMemoFileIsDeciphered) {
  const std::string fixture =
      std::string(TABULEX_FIXTURES_DIR) + "/paradox-damaged/10_valid_memo__build_mb_block_list_stack_smash";
  TempDir dir;
  fs::copy_file(fixture + ".db", dir.file("Notas.DB"));
  fs::copy_file(fixture + ".mb", dir.file("Notas.MB"));
  const auto plain = readParadoxTable(dir.file("Notas.DB"), {});
  const int note = plain->fieldIndex("Note");
  ASSERT_GE(note, 0);

  // Encipher both files as a protected table's are: the data blocks of the
  // table, every chunk of the memo file.
  const std::uint32_t key = engine::pxcrypt::passwordChecksum("clave");
  PatchedTable t(dir.file("Notas.DB"));
  ASSERT_GE(t.at(0x39), 5);
  t.put32(0x5C, key);
  const std::size_t headerSize = t.le16(2);
  const std::size_t blockSize = static_cast<std::size_t>(t.at(5)) * 1024;
  const std::size_t blocks = t.le16(0x0C);
  for (std::size_t b = 1; b <= blocks; ++b) {
    std::uint8_t* block = &t.at(headerSize + (b - 1) * blockSize);
    px_encrypt_db_block(block, block, key, blockSize, b);
  }
  t.save();
  {
    std::ifstream in(dir.file("Notas.MB"), std::ios::binary);
    std::vector<char> mb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(mb.size() % 4096, 0u);
    px_encrypt_mb_block(reinterpret_cast<unsigned char*>(mb.data()), reinterpret_cast<unsigned char*>(mb.data()), key,
                        mb.size());
    std::ofstream(dir.file("Notas.MB"), std::ios::binary | std::ios::trunc).write(mb.data(), static_cast<std::streamsize>(mb.size()));
  }

  EXPECT_NE(errorOf([&] { readParadoxTable(dir.file("Notas.DB"), {"otra"}); }).find("contraseña"), std::string::npos);
  const auto table = readParadoxTable(dir.file("Notas.DB"), {"clave"});
  ASSERT_EQ(table->fieldIndex("Note"), note);
  EXPECT_TRUE(table->notes.empty()) << joined(table->notes);
  ASSERT_EQ(table->rowCount, plain->rowCount);
  const auto& expected = plain->columns[static_cast<std::size_t>(note)];
  const auto& got = table->columns[static_cast<std::size_t>(note)];
  for (std::size_t r = 0; r < table->rowCount; ++r) {
    ASSERT_EQ(got.isNull(r), expected.isNull(r)) << r;
    if (!got.isNull(r)) EXPECT_EQ(got.textAt(r), expected.textAt(r)) << r;
  }
}
