#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ParadoxHeader.h"

namespace tabulex::engine {

class WorkerPool;

// Reads a table's data blocks into a buffer of bounded size (a batch of
// blocks at a time, never the whole file) and deciphers them. Blocks that
// follow one another in the file are read together, ahead of the chain,
// with one call; a chain that jumps about is read a block at a time, so no
// byte is read twice. Bytes past the end the header accounts for read as zeros.
class BlockReader {
 public:
  // Reads `count` bytes at `at` into `into`; false when the source ends first.
  using Source = std::function<bool(std::uint8_t* into, std::size_t count, std::size_t at)>;

  // `length`: the bytes of the file the header accounts for. `pool`, when
  // given, deciphers blocks read together on its threads.
  BlockReader(Source source, const ParadoxHeader& header, std::uint32_t key, std::size_t length,
              WorkerPool* pool);

  // Forgets the blocks of the batch so far: their bytes may be overwritten.
  void startBatch();
  // Whether the batch has room for one more block.
  bool roomForOne() const { return used_ < capacity_; }
  // The deciphered bytes of block `number` (from 1, inside the file), placed
  // in the batch; they stay until startBatch. Throws EngineError when the
  // file cannot be read, and ShortRead when it is shorter than `length`.
  const std::uint8_t* block(int number);

  // Thrown when the file ends before `length`: it changed while read.
  struct ShortRead {};

 private:
  std::uint8_t* slot(std::size_t i) const { return buffer_.get() + i * blockSize_; }
  // Reads blocks number, number + 1, ... into slots used_, used_ + 1, ... (at
  // most `count`, within the file) and deciphers them.
  void readRun(int number, std::size_t count);

  Source source_;
  const ParadoxHeader& h_;
  std::uint32_t key_;
  std::size_t length_;
  WorkerPool* pool_;
  std::size_t blockSize_;
  std::size_t capacity_;
  // From the heap and not cleared: every byte is read or set before it is
  // given out, and the next table's reader gets the same memory back from
  // the allocator instead of new pages to fault in.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;     // slots given out in this batch
  std::size_t filled_ = 0;   // slots holding blocks read ahead: used_ .. filled_ - 1
  int aheadNumber_ = 0;      // the block in slot used_ when used_ < filled_
  int last_ = 0;             // the block given out last
};

}  // namespace tabulex::engine
