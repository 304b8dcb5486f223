// The engine's own Paradox cipher against libpx, the reference it must match
// byte for byte: the demo database's blocks, random blocks of every block size,
// memo chunks and password checksums.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "DemoGenerator.h"
#include "ParadoxCipher.h"
#include "SourceDbWriter.h"
#include "TempDir.h"

extern "C" {
long px_passwd_checksum(const char* password);
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
void px_decrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long size);
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
void px_encrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long size);
}

using namespace tabulex::engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes randomBytes(std::mt19937& rng, std::size_t size) {
  Bytes b(size);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// libpx's answer for one data block, through a separate output buffer.
Bytes pxDb(bool decrypt, Bytes in, std::uint32_t key, int blockSize, int blockNumber) {
  Bytes out(in.size(), 0);
  if (decrypt)
    px_decrypt_db_block(in.data(), out.data(), key, static_cast<unsigned long>(blockSize),
                        static_cast<unsigned long>(blockNumber));
  else
    px_encrypt_db_block(in.data(), out.data(), key, static_cast<unsigned long>(blockSize),
                        static_cast<unsigned long>(blockNumber));
  return out;
}

Bytes pxMb(bool decrypt, Bytes in, std::uint32_t key, std::size_t size) {
  Bytes out = in;  // libpx writes whole chunks only: start from the input, as in place
  if (decrypt)
    px_decrypt_mb_block(in.data(), out.data(), key, static_cast<unsigned long>(size));
  else
    px_encrypt_mb_block(in.data(), out.data(), key, static_cast<unsigned long>(size));
  return out;
}

Bytes ourDb(bool decrypt, Bytes b, std::uint32_t key, int blockSize, int blockNumber) {
  if (decrypt)
    pxcrypt::decryptDbBlock(b.data(), key, blockSize, blockNumber);
  else
    pxcrypt::encryptDbBlock(b.data(), key, blockSize, blockNumber);
  return b;
}

Bytes ourMb(bool decrypt, Bytes b, std::uint32_t key, std::size_t size) {
  if (decrypt)
    pxcrypt::decryptMbBlock(b.data(), key, size);
  else
    pxcrypt::encryptMbBlock(b.data(), key, size);
  return b;
}

std::uint32_t pxChecksum(const std::string& password) {
  return static_cast<std::uint32_t>(px_passwd_checksum(password.c_str()));
}

Bytes fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

unsigned le16(const Bytes& b, std::size_t at) { return b[at] | static_cast<unsigned>(b[at + 1]) << 8; }

}  // namespace

TEST(ParadoxCipher, EveryBlockOfAnEncryptedDemoDatabaseMatchesLibpx) {
  TempDir dir;
  tabulex::sourcegen::DemoOptions options;
  options.enrolments = 12000;  // one campus, a few hundred blocks
  tabulex::sourcegen::SourceDbWriter writer(dir.path(), "clave");
  writer.write(tabulex::sourcegen::DemoGenerator(options).generate());

  const std::uint32_t key = pxChecksum("clave");
  int tables = 0;
  long blocks = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (entry.path().extension() != ".DB") continue;
    const Bytes file = fileBytes(entry.path());
    ASSERT_GT(file.size(), 0x60u) << entry.path();
    const std::uint32_t stored = file[0x5C] | file[0x5D] << 8 | file[0x5E] << 16 | static_cast<std::uint32_t>(file[0x5F]) << 24;
    ASSERT_EQ(stored, key) << entry.path() << ": the writer did not encipher the table";
    const std::size_t headerSize = le16(file, 2);
    const int blockSize = file[5] * 1024;
    const int fileBlocks = static_cast<int>(le16(file, 0x0C));
    ASSERT_GT(blockSize, 0) << entry.path();
    ++tables;
    for (int n = 1; n <= fileBlocks; ++n) {
      const std::size_t at = headerSize + static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(blockSize);
      ASSERT_LE(at + static_cast<std::size_t>(blockSize), file.size()) << entry.path() << " block " << n;
      const Bytes cipher(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + blockSize);
      const Bytes plain = ourDb(true, cipher, key, blockSize, n);
      ASSERT_EQ(plain, pxDb(true, cipher, key, blockSize, n)) << entry.path() << " block " << n;
      ASSERT_EQ(ourDb(false, plain, key, blockSize, n), cipher) << entry.path() << " block " << n;
      ++blocks;
    }
  }
  EXPECT_EQ(tables, 9);  // Planteles, Municipios and the campus's seven
  EXPECT_GT(blocks, 100);
}

TEST(ParadoxCipher, RandomBlocksOfEveryBlockSizeMatchLibpxBothWays) {
  std::mt19937 rng(1501);
  const int sizesKb[] = {1, 2, 3, 4, 8, 16, 32};
  // Block numbers past one byte and at the 16-bit limit, where only the low byte turns the block.
  const int fixedNumbers[] = {1, 2, 255, 256, 257, 511, 4097, 65534, 65535};
  for (int kb : sizesKb) {
    const int blockSize = kb * 1024;
    for (int round = 0; round < 24; ++round) {
      const int number = round < 9 ? fixedNumbers[round] : 1 + static_cast<int>(rng() % 65535);
      const std::uint32_t key = round == 9 ? 0u : round == 10 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng());
      const Bytes data = randomBytes(rng, static_cast<std::size_t>(blockSize));
      SCOPED_TRACE(testing::Message() << kb << " KB, block " << number << ", key " << std::hex << key);
      const Bytes plain = ourDb(true, data, key, blockSize, number);
      ASSERT_EQ(plain, pxDb(true, data, key, blockSize, number));
      const Bytes cipher = ourDb(false, data, key, blockSize, number);
      ASSERT_EQ(cipher, pxDb(false, data, key, blockSize, number));
      ASSERT_EQ(ourDb(true, cipher, key, blockSize, number), data);
      ASSERT_EQ(ourDb(false, plain, key, blockSize, number), data);
    }
  }
}

TEST(ParadoxCipher, TheKeyBlockNumberAndChunkEachChangeTheOutput) {
  // Guards against a cipher that ignores one of its inputs yet still
  // round-trips: every input must move every chunk of the output.
  std::mt19937 rng(7);
  const Bytes data = randomBytes(rng, 4096);
  const std::uint32_t key = 0x1234ABCDu;
  const Bytes base = ourDb(false, data, key, 4096, 3);
  struct Variant {
    const char* what;
    std::uint32_t key;
    int number;
  } variants[] = {{"low key byte", key ^ 0x01u, 3}, {"high key byte", key ^ 0x100u, 3}, {"block number", key, 4}};
  for (const auto& v : variants) {
    const Bytes other = ourDb(false, data, v.key, 4096, v.number);
    for (int c = 0; c < 16; ++c)
      EXPECT_NE(std::memcmp(base.data() + c * 256, other.data() + c * 256, 256), 0) << v.what << ", chunk " << c;
  }
  // The same plain chunk at two places in a block enciphers differently.
  Bytes twin(512);
  std::fill(twin.begin(), twin.end(), std::uint8_t{0x41});
  const Bytes twinCipher = ourDb(false, twin, key, 512, 1);
  EXPECT_NE(std::memcmp(twinCipher.data(), twinCipher.data() + 256, 256), 0);
}

TEST(ParadoxCipher, MemoChunksMatchLibpxAndAPartialChunkIsLeftAlone) {
  std::mt19937 rng(1502);
  for (int round = 0; round < 60; ++round) {
    const std::size_t size = 256 * (1 + rng() % 80);
    const std::uint32_t key = round == 0 ? 0u : static_cast<std::uint32_t>(rng());
    const Bytes data = randomBytes(rng, size);
    SCOPED_TRACE(testing::Message() << size << " bytes, key " << std::hex << key);
    const Bytes plain = ourMb(true, data, key, size);
    ASSERT_EQ(plain, pxMb(true, data, key, size));
    const Bytes cipher = ourMb(false, data, key, size);
    ASSERT_EQ(cipher, pxMb(false, data, key, size));
    ASSERT_EQ(ourMb(true, cipher, key, size), data);
  }
  // Sizes that are not whole chunks: the whole chunks change as libpx changes
  // them, the bytes after the last whole chunk stay as they were.
  const std::size_t partial[] = {0, 1, 100, 255, 257, 600, 1000};
  for (std::size_t size : partial) {
    const Bytes data = randomBytes(rng, size + 16);
    const std::uint32_t key = static_cast<std::uint32_t>(rng());
    for (bool decrypt : {true, false}) {
      const Bytes ours = ourMb(decrypt, data, key, size);
      EXPECT_EQ(ours, pxMb(decrypt, data, key, size)) << size << (decrypt ? " decrypt" : " encrypt");
      const std::size_t whole = size / 256 * 256;
      EXPECT_TRUE(std::equal(ours.begin() + static_cast<long>(whole), ours.end(), data.begin() + static_cast<long>(whole)))
          << size;
    }
  }
}

TEST(ParadoxCipher, ChecksumsMatchLibpxForEveryPasswordLength) {
  std::mt19937 rng(1503);
  for (int length = 1; length <= 256; ++length) {
    for (int round = 0; round < 3; ++round) {
      std::string password(static_cast<std::size_t>(length), ' ');
      for (char& c : password) c = static_cast<char>(round == 0 ? 'a' + rng() % 26 : 1 + rng() % 255);
      ASSERT_EQ(pxcrypt::passwordChecksum(password), pxChecksum(password)) << "length " << length;
    }
  }
}

TEST(ParadoxCipher, KnownChecksums) {
  struct Case {
    std::string password;
    std::uint32_t checksum;
  } cases[] = {
      {"a", 0x35FFEEABu},
      {"aa", 0x79E4EEABu},  // the same repeated chunk as "a": only the high word differs
      {"ab", 0x8F5D93D3u},
      {"ba", 0x9AB71003u},
      {"clave", 0xC6CDA31Bu},
      {"secreto", 0xBC39559Bu},
      {"xxxxxxxx", 0xB3F8B221u},
      {std::string(256, 'a'), 0x7B16EEABu},
      {"abc", 0x2F7A97D8u},
      {std::string("abc\0def", 7), 0x2F7A97D8u},  // a C string: it ends at the NUL
      {"", 0u},
      {std::string(1, '\0'), 0u},
      {std::string(257, 'a'), 0u},  // longer than any Paradox password
  };
  for (const auto& c : cases)
    EXPECT_EQ(pxcrypt::passwordChecksum(c.password), c.checksum) << '"' << c.password << "\" (" << c.password.size() << ")";
}

TEST(ParadoxCipher, PasswordMatchesComparesAllButTheThirdByte) {
  const std::uint32_t sum = pxcrypt::passwordChecksum("clave");
  struct Case {
    const char* what;
    std::string password;
    std::uint32_t encryption;
    bool matches;
  } cases[] = {
      {"the password", "clave", sum, true},
      {"third byte differs", "clave", sum ^ 0x00FF0000u, true},
      {"fourth byte differs", "clave", sum ^ 0x01000000u, false},
      {"low word differs", "clave", sum ^ 0x00000100u, false},
      {"another password", "Clave", sum, false},
      {"empty password, unencrypted header", "", 0u, false},
      {"too long", std::string(257, 'a'), 0u, false},
  };
  for (const auto& c : cases) EXPECT_EQ(pxcrypt::passwordMatches(c.password, c.encryption), c.matches) << c.what;
}

// Where the processor has vector byte permutes, deciphering uses them; the
// plain code stays for the others. Both must give libpx's bytes.
TEST(ParadoxCipher, WideAndPlainDecipheringBothMatchLibpx) {
  std::mt19937 rng(1503);
  for (bool wideAsked : {false, true}) {
    const bool wide = pxcrypt::useWideDecipher(wideAsked);
    SCOPED_TRACE(wide ? "wide" : "plain");
    if (wideAsked && !wide) std::printf("(this processor has no vector byte permutes: plain code only)\n");
    for (int kb : {1, 2, 4, 32}) {
      const int blockSize = kb * 1024;
      for (int round = 0; round < 12; ++round) {
        const int number = 1 + static_cast<int>(rng() % 65535);
        const auto key = static_cast<std::uint32_t>(rng());
        const Bytes data = randomBytes(rng, static_cast<std::size_t>(blockSize));
        ASSERT_EQ(ourDb(true, data, key, blockSize, number), pxDb(true, data, key, blockSize, number))
            << kb << " KB, block " << number;
      }
    }
    for (std::size_t size : {std::size_t{256}, std::size_t{1000}, std::size_t{4096}}) {
      const auto key = static_cast<std::uint32_t>(rng());
      const Bytes data = randomBytes(rng, size);
      ASSERT_EQ(ourMb(true, data, key, size), pxMb(true, data, key, size)) << size;
    }
  }
  pxcrypt::useWideDecipher(true);
}
