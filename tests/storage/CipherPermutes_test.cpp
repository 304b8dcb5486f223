// The cipher's two ways of deciphering, the processor's vector permutes and
// the portable one, give the same bytes: in place and apart, for data blocks
// of every size (a tail shorter than a chunk included) and memo chunks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ParadoxCipher.h"

using namespace tabulex::engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns the vector permutes on for the scope when the processor has them,
// and leaves them as the program chooses afterwards.
class Permutes {
 public:
  explicit Permutes(bool wanted) : inUse_(pxcrypt::useVectorPermutes(wanted)) {}
  ~Permutes() { pxcrypt::useVectorPermutes(true); }
  bool inUse() const { return inUse_; }

 private:
  bool inUse_;
};

struct Output {
  Bytes inPlace;
  Bytes apart;
  Bytes memo;
};

Output decipher(bool vector, const Bytes& data, std::uint32_t key, int blockSize, int number) {
  const Permutes permutes(vector);
  Output out;
  out.inPlace = data;
  pxcrypt::decryptDbBlock(out.inPlace.data(), key, blockSize, number);
  // Apart, into a buffer of other bytes: every byte of the block is written.
  out.apart.assign(data.size(), 0xEE);
  pxcrypt::decryptDbBlock(data.data(), out.apart.data(), key, blockSize, number);
  out.memo = data;
  pxcrypt::decryptMbBlock(out.memo.data(), key, data.size());
  return out;
}

}  // namespace

TEST(CipherPermutes, VectorAndPortableDecipheringGiveTheSameBytes) {
  if (!Permutes(true).inUse()) GTEST_SKIP() << "this processor has no AVX-512 VBMI";
  std::mt19937 rng(1515);
  // Whole chunks of the usual block sizes, and sizes with a tail past the last chunk.
  const int sizes[] = {256, 1024, 2048, 4096, 4096 + 100, 8192, 16384, 32768, 300, 255};
  const int numbers[] = {1, 2, 128, 255, 256, 257, 65535};
  for (const int size : sizes) {
    for (int round = 0; round < 12; ++round) {
      const int number = round < 7 ? numbers[round] : 1 + static_cast<int>(rng() % 65535);
      const std::uint32_t key = round == 0 ? 0u : round == 1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng());
      Bytes data(static_cast<std::size_t>(size));
      for (auto& b : data) b = static_cast<std::uint8_t>(rng());
      SCOPED_TRACE(testing::Message() << size << " bytes, block " << number << ", key " << std::hex << key);
      const Output vector = decipher(true, data, key, size, number);
      const Output portable = decipher(false, data, key, size, number);
      ASSERT_EQ(vector.inPlace, portable.inPlace);
      ASSERT_EQ(vector.apart, portable.inPlace);
      ASSERT_EQ(portable.apart, portable.inPlace);
      ASSERT_EQ(vector.memo, portable.memo);
      // Deciphered bytes read back through the writer's cipher.
      Bytes again = vector.inPlace;
      pxcrypt::encryptDbBlock(again.data(), key, size, number);
      ASSERT_EQ(again, data);
    }
  }
}
