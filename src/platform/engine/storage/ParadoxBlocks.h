#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ParadoxHeader.h"

namespace tabulex::engine {

struct DataBlock {
  const std::uint8_t* records = nullptr;  // the first record
  int count = 0;
};

// Follows the chain of data blocks from the header's first block, one block
// at a time, checking each link (inside the file, no block twice) and each
// block's data size (a whole number of records that fits the block and the
// file), and at the end that the blocks hold exactly the header's record
// count. Throws TableFault naming `path` and the fault.
class DataBlockChain {
 public:
  // `fileSize`: the bytes of the file the header accounts for.
  DataBlockChain(const ParadoxHeader& header, std::size_t fileSize, const std::string& path);

  // The block to visit next (counting from 1), checked to lie in the file;
  // 0 when the chain has ended.
  int next();
  // Where block `number` starts in the file.
  std::size_t offsetOf(int number) const;
  // Checks the deciphered block `next()` gave (`block` holds all its bytes,
  // zeros past the end of the file) and moves on to the block it links to.
  DataBlock visit(const std::uint8_t* block);
  // Checks that the blocks held the header's record count.
  void finish() const;

 private:
  const ParadoxHeader& h_;
  std::size_t fileSize_;
  const std::string& path_;
  std::vector<int> seenFrom_;
  std::uint64_t total_ = 0;
  int previous_ = 0;
  int number_ = 0;
};

}  // namespace tabulex::engine
