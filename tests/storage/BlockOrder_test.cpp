// Blocks in any order in the file: the reader follows the chain a bounded
// batch at a time (reading ahead only while the chain goes on in file
// order), on one thread or several, and returns the rows in chain order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>

#include "ParadoxCipher.h"
#include "ParadoxHeader.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"
#include "WorkerPool.h"

using namespace tabulex;

namespace {

// Enough rows for several batches of blocks.
constexpr int kRows = 12000;

// The text depends only on i, so expectRows can recompute what each row must hold.
std::string textOf(int i) { return "fila " + std::to_string(i * 7919 % 10007); }

std::vector<std::uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian 16-bit number, the byte order of every header and block field edited here.
unsigned le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
void put16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// File keeps the block numbers as written, and Reversed turns them around. Shuffled uses a seeded
// permutation. Interleaved forms runs in file order broken by jumps.
enum class Order { File, Reversed, Shuffled, Interleaved };

// Moves the chain's k-th block to the place `order` gives it, relinking the
// chain (and enciphering each block again for its new number).
void reorderBlocks(const std::string& path, Order order) {
  std::vector<std::uint8_t> file = bytesOf(path);
  // Header fields as this code reads them: header size at offset 2, block size in kilobytes at 5,
  // block count at 0x0C, and the chain's first and last block at 0x0E and 0x10.
  const std::size_t headerSize = le16(&file[2]);
  const std::size_t blockSize = static_cast<std::size_t>(file[5]) * 1024;
  const int blocks = static_cast<int>(le16(&file[0x0C]));
  // The key is derived from the first 0x80 header bytes. A zero key means the table is not
  // enciphered, and every cipher step below is then skipped.
  const std::uint32_t key = engine::paradoxEncryption(
      std::string_view(reinterpret_cast<const char*>(file.data()), std::min<std::size_t>(file.size(), 0x80)));
  // Block numbers start at 1, and block 1 begins right after the header.
  const auto at = [&](int number) { return file.data() + headerSize + static_cast<std::size_t>(number - 1) * blockSize; };
  std::vector<std::vector<std::uint8_t>> chain;
  // Follows each block's next link in its first two bytes until it reaches 0. Each block is
  // deciphered with its own number, because the cipher depends on the block number.
  for (int n = static_cast<int>(le16(&file[0x0E])); n != 0;) {
    std::vector<std::uint8_t> block(at(n), at(n) + blockSize);
    if (key) engine::pxcrypt::decryptDbBlock(block.data(), key, static_cast<int>(blockSize), n);
    chain.push_back(block);
    n = static_cast<int>(le16(block.data()));
  }
  // Guards the test's premise: with less data, one batch would hold the whole chain and the
  // ordering would go untested.
  ASSERT_GT(chain.size() * blockSize, 2u * 1024 * 1024) << "the chain spans several batches of the reader";
  // place[k] is the new number of the chain's k-th block, starting from 1, 2, and so on. With six
  // blocks, Interleaved gives 1, 3, 5, 2, 4, 6.
  std::vector<int> place(static_cast<std::size_t>(blocks));
  std::iota(place.begin(), place.end(), 1);
  if (order == Order::Reversed) std::reverse(place.begin(), place.end());
  if (order == Order::Shuffled) std::shuffle(place.begin(), place.end(), std::mt19937(15));
  if (order == Order::Interleaved) {
    // Runs in file order broken by jumps: odd places first, then even ones.
    std::stable_partition(place.begin(), place.end(), [](int n) { return n % 2 == 1; });
  }
  // Zeroes the whole data area, so no stale copy of a block stays at its old place.
  std::fill(file.begin() + static_cast<std::ptrdiff_t>(headerSize), file.end(), 0);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    std::vector<std::uint8_t>& block = chain[k];
    // Each block's next link (bytes 0 and 1) and previous link (bytes 2 and 3) point to its
    // neighbours' new numbers, with 0 at both ends of the chain.
    put16(&block[0], k + 1 < chain.size() ? static_cast<unsigned>(place[k + 1]) : 0);
    put16(&block[2], k > 0 ? static_cast<unsigned>(place[k - 1]) : 0);
    // Enciphers the block again under its new number, which the reader will use to decipher it.
    if (key) engine::pxcrypt::encryptDbBlock(block.data(), key, static_cast<int>(blockSize), place[k]);
    std::copy(block.begin(), block.end(), at(place[k]));
  }
  // Points the header's first and last block at the chain's new ends.
  put16(&file[0x0E], static_cast<unsigned>(place.front()));
  put16(&file[0x10], static_cast<unsigned>(place[chain.size() - 1]));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void expectRows(const engine::Table& table) {
  ASSERT_EQ(table.rowCount, static_cast<std::size_t>(kRows));
  for (int i = 0; i < kRows; ++i) {
    ASSERT_EQ(table.columns[0].intAt(static_cast<std::size_t>(i)), i) << "row " << i;
    ASSERT_EQ(table.columns[1].textAt(static_cast<std::size_t>(i)), textOf(i)) << "row " << i;
    ASSERT_EQ(table.columns[2].intAt(static_cast<std::size_t>(i)), i % 3) << "row " << i;
  }
}

}  // namespace

// Covers each order, plain and enciphered, through three readers: serial, with a worker pool, and
// from bytes in memory. Each order starts from the writer's original file, so reorderBlocks never
// sees an earlier shuffle.
TEST(BlockOrder, RowsComeInChainOrderWhereverTheBlocksLie) {
  TempDir dir;
  engine::WorkerPool pool(2);
  for (const char* password : {"", "clave"}) {
    const std::string path = dir.file(std::string("Orden") + (*password ? "Cifrada" : "") + ".DB");
    {
      pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Texto", 'A', 200}, {"Grupo", 'S', 2}}, password);
      for (int i = 0; i < kRows; ++i) w.append({std::int64_t(i), textOf(i), std::int64_t(i % 3)});
    }
    const std::vector<std::uint8_t> original = bytesOf(path);
    for (Order order : {Order::File, Order::Reversed, Order::Shuffled, Order::Interleaved}) {
      SCOPED_TRACE(std::string(*password ? "encrypted, " : "plain, ") + "order " + std::to_string(static_cast<int>(order)));
      {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
      }
      reorderBlocks(path, order);
      expectRows(*engine::readParadoxTable(path, {password}));
      engine::ReadScope shared;
      shared.pool = &pool;
      expectRows(*engine::readParadoxTable(path, {password}, 0, shared));
      expectRows(*engine::readParadoxTableBytes(path, bytesOf(path), {password}, 0, shared));
    }
  }
}
