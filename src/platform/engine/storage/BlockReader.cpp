#include "BlockReader.h"

#include <algorithm>
#include <cstring>

#include "ParadoxCipher.h"
#include "WorkerPool.h"

namespace tabulex::engine {

namespace {
// The buffer of one reader: a few hundred blocks of the usual 4 KB.
constexpr std::size_t kBatchBytes = 1024 * 1024;
// Blocks deciphered per task when several threads share the work.
constexpr std::size_t kCipherRun = 32;
}  // namespace

BlockReader::BlockReader(Source source, const ParadoxHeader& header, std::uint32_t key, std::size_t length,
                         WorkerPool* pool)
    : source_(std::move(source)), h_(header), key_(key), length_(length), pool_(pool),
      blockSize_(static_cast<std::size_t>(header.blockSize)),
      capacity_(std::min(std::max<std::size_t>(1, kBatchBytes / blockSize_),
                         static_cast<std::size_t>(std::max(1, header.fileBlocks)))),
      buffer_(new std::uint8_t[capacity_ * blockSize_]) {}

void BlockReader::startBatch() {
  // Reading ahead stops at the end of a batch: nothing read is carried over.
  used_ = 0;
  filled_ = 0;
}

void BlockReader::readRun(int number, std::size_t count) {
  const std::size_t at = static_cast<std::size_t>(h_.headerSize) +
                         static_cast<std::size_t>(number - 1) * blockSize_;
  count = std::min(count, static_cast<std::size_t>(h_.fileBlocks - number + 1));
  count = std::max<std::size_t>(1, std::min(count, (length_ - at + blockSize_ - 1) / blockSize_));
  const std::size_t bytes = std::min(count * blockSize_, length_ - at);
  std::uint8_t* into = slot(used_);
  if (!source_(into, bytes, at)) throw ShortRead{};
  std::memset(into + bytes, 0, count * blockSize_ - bytes);
  filled_ = used_ + count;
  aheadNumber_ = number;
  if (key_ == 0) return;
  const auto decipher = [&](std::size_t part) {
    const std::size_t first = part * kCipherRun;
    const std::size_t end = std::min(count, first + kCipherRun);
    for (std::size_t i = first; i < end; ++i)
      pxcrypt::decryptDbBlock(into + i * blockSize_, key_, h_.blockSize, number + static_cast<int>(i));
  };
  const std::size_t parts = (count + kCipherRun - 1) / kCipherRun;
  if (pool_ && parts > 1) pool_->run(parts, decipher);
  else for (std::size_t p = 0; p < parts; ++p) decipher(p);
}

const std::uint8_t* BlockReader::block(int number) {
  if (used_ < filled_ && aheadNumber_ == number) {
    // Read ahead with the block before it.
  } else {
    // A chain that goes on in file order is read ahead to the end of the
    // batch; one that jumps, a block at a time.
    const bool inOrder = last_ == 0 || number == last_ + 1;
    readRun(number, inOrder ? capacity_ - used_ : 1);
  }
  last_ = number;
  ++aheadNumber_;
  return slot(used_++);
}

}  // namespace tabulex::engine
