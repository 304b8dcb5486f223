#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ParadoxHeader.h"

namespace tabulex::engine {

struct DataBlock {
  std::size_t recordsAt = 0;  // file offset of the first record
  int records = 0;
};

// Follows the chain of data blocks from the header's first block, checking
// each link (inside the file, no block twice) and each block's data size
// (a whole number of records that fits the block and the file), and that the
// blocks hold exactly the header's record count.
// `file` holds the whole file plus at least one block of zero padding, so that
// encrypted blocks (deciphered here, in place, with `key`) can be whole.
std::vector<DataBlock> walkDataBlocks(std::uint8_t* file, std::size_t fileSize,
                                      const ParadoxHeader& header, std::uint32_t key,
                                      const std::string& path);

}  // namespace tabulex::engine
