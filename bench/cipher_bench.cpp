// Deciphers the same enciphered data blocks with the engine's cipher and with
// libpx and prints the median processor time of each over several passes.
//   cipher_bench [MEGABYTES] [BLOCK_KB]   (defaults: 64 MB of 4 KB blocks)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "ParadoxCipher.h"

extern "C" {
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
}

using namespace tabulex::engine;

namespace {

template <class F>
double medianCpu(int passes, F&& pass) {
  std::vector<double> times;
  for (int p = 0; p < passes; ++p) {
    const std::clock_t start = std::clock();
    pass();
    times.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 64;
  const int blockSize = (argc > 2 ? std::atoi(argv[2]) : 4) * 1024;
  if (megabytes <= 0 || blockSize <= 0) {
    std::fprintf(stderr, "Uso: cipher_bench [MEGABYTES] [BLOQUE_KB]\n");
    return 2;
  }
  const long blocks = megabytes * 1024 * 1024 / blockSize;
  const std::uint32_t key = pxcrypt::passwordChecksum("bench-clave");
  std::vector<std::uint8_t> cipher(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(blockSize));
  std::mt19937 rng(15);
  for (auto& b : cipher) b = static_cast<std::uint8_t>(rng());
  std::vector<std::uint8_t> work(cipher.size());

  constexpr int kPasses = 7;
  const double ours = medianCpu(kPasses, [&] {
    work = cipher;
    for (long n = 0; n < blocks; ++n)
      pxcrypt::decryptDbBlock(work.data() + n * blockSize, key, blockSize, static_cast<int>(n % 65535) + 1);
  });
  const std::vector<std::uint8_t> oursOut = work;
  // The portable way, where the processor has vector permutes and they were used above.
  const bool vector = pxcrypt::useWideDecipher(true);
  pxcrypt::useWideDecipher(false);
  const double portable = medianCpu(kPasses, [&] {
    work = cipher;
    for (long n = 0; n < blocks; ++n)
      pxcrypt::decryptDbBlock(work.data() + n * blockSize, key, blockSize, static_cast<int>(n % 65535) + 1);
  });
  pxcrypt::useWideDecipher(true);
  const bool portableSame = work == oursOut;
  const double libpx = medianCpu(kPasses, [&] {
    work = cipher;
    for (long n = 0; n < blocks; ++n)
      px_decrypt_db_block(work.data() + n * blockSize, work.data() + n * blockSize, key,
                          static_cast<unsigned long>(blockSize), static_cast<unsigned long>(n % 65535) + 1);
  });
  const double copy = medianCpu(kPasses, [&] { work = cipher; });
  if (work.size() != oursOut.size()) return 1;
  std::vector<std::uint8_t> check = cipher;
  for (long n = 0; n < blocks; ++n)
    px_decrypt_db_block(check.data() + n * blockSize, check.data() + n * blockSize, key,
                        static_cast<unsigned long>(blockSize), static_cast<unsigned long>(n % 65535) + 1);
  const bool same = check == oursOut;

  const double mb = static_cast<double>(cipher.size()) / (1024.0 * 1024.0);
  std::printf("%.0f MB in %d KB blocks, median of %d passes (processor time, copy of %.3f s subtracted)\n", mb,
              blockSize / 1024, kPasses, copy);
  std::printf("  engine: %.3f s  (%.0f MB/s)\n", ours - copy, mb / std::max(1e-9, ours - copy));
  if (vector)
    std::printf("  engine without vector permutes: %.3f s  (%.0f MB/s), output %s\n", portable - copy,
                mb / std::max(1e-9, portable - copy), portableSame ? "identical" : "DIFFERENT");
  std::printf("  libpx:  %.3f s  (%.0f MB/s)\n", libpx - copy, mb / std::max(1e-9, libpx - copy));
  std::printf("  engine / libpx: %.2f; output %s\n", (ours - copy) / std::max(1e-9, libpx - copy),
              same ? "identical" : "DIFFERENT");
  return same && portableSame ? 0 : 1;
}
