#include "MemoFile.h"

#include <filesystem>
#include <fstream>

#include "Bytes.h"
#include "Table.h"

namespace tabulex::engine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kChunk = 4096;      // MB files grow in 4 KB chunks
constexpr std::uint8_t kSingleBlob = 2;   // one blob in one or more chunks
constexpr std::uint8_t kSubBlocks = 3;    // up to 64 small blobs in 16-byte units
}  // namespace

std::optional<MemoFile> MemoFile::openBeside(const std::string& tablePath) {
  std::error_code ec;
  const fs::path table(tablePath);
  const std::string wanted = table.stem().string() + ".mb";
  fs::path dir = table.parent_path();
  if (dir.empty()) dir = ".";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!equalsNoCase(it->path().filename().string(), wanted)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) return std::nullopt;
    MemoFile memo;
    memo.path_ = it->path().string();
    memo.data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return memo;
  }
  return std::nullopt;
}

std::optional<std::string_view> MemoFile::blob(const std::uint8_t* reference, std::uint32_t size) const {
  const std::uint32_t where = bytes::le32(reference);
  const unsigned index = where & 0xFF;
  const std::size_t blockAt = where & 0xFFFFFF00u;
  const auto* d = reinterpret_cast<const std::uint8_t*>(data_.data());
  if (blockAt == 0 || blockAt % kChunk != 0 || blockAt + kChunk > data_.size()) return std::nullopt;
  const std::uint8_t* block = d + blockAt;
  const std::size_t chunks = bytes::le16(block + 1);
  if (chunks == 0 || blockAt + chunks * kChunk > data_.size()) return std::nullopt;
  const std::size_t blockEnd = blockAt + chunks * kChunk;
  std::size_t start = 0;
  if (index == 0xFF) {
    if (block[0] != kSingleBlob || bytes::le32(block + 3) != size) return std::nullopt;
    start = blockAt + 9;
  } else {
    if (block[0] != kSubBlocks || index >= 64) return std::nullopt;
    const std::uint8_t* entry = block + 12 + 5 * index;
    const std::size_t units = entry[1];
    if (entry[0] == 0 || units * 16 < size) return std::nullopt;
    start = blockAt + static_cast<std::size_t>(entry[0]) * 16;
  }
  if (start + size > blockEnd) return std::nullopt;
  return std::string_view(data_.data() + start, size);
}

}  // namespace tabulex::engine
