#include "MemoFile.h"

#include <filesystem>

#include "Bytes.h"
#include "ParadoxCipher.h"
#include "SystemFile.h"
#include "Table.h"
#include "Utf8Path.h"

namespace tabulex::engine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kChunk = 4096;      // MB files grow in 4 KB chunks
constexpr std::uint8_t kSingleBlob = 2;   // one blob in one or more chunks
constexpr std::uint8_t kSubBlocks = 3;    // up to 64 small blobs in 16-byte units
}  // namespace

std::optional<MemoFile> MemoFile::openBeside(const std::string& tablePath, std::uint32_t encryption) {
  std::error_code ec;
  const fs::path table = utf8Path(tablePath);
  const std::string wanted = utf8String(table.stem()) + ".mb";
  fs::path dir = table.parent_path();
  if (dir.empty()) dir = ".";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!equalsNoCase(utf8String(it->path().filename()), wanted)) continue;
    const std::string path = utf8String(it->path());
    const int fd = systemfile::openReadOnly(path);
    if (fd < 0) return std::nullopt;
    systemfile::Stamp st;
    if (!systemfile::stampOf(fd, st) || !st.regular) {
      systemfile::close(fd);
      return std::nullopt;
    }
    MemoFile memo;
    memo.path_ = path;
    memo.fd_ = std::shared_ptr<int>(new int(fd), [](int* f) {
      systemfile::close(*f);
      delete f;
    });
    memo.size_ = static_cast<std::uint64_t>(st.size);
    memo.mtimeNs_ = st.mtimeNs;
    memo.encryption_ = encryption;
    return memo;
  }
  return std::nullopt;
}

bool MemoFile::unchanged() const {
  systemfile::Stamp st;
  if (!systemfile::stampOf(*fd_, st)) return false;
  return static_cast<std::uint64_t>(st.size) == size_ && st.mtimeNs == mtimeNs_;
}

bool MemoFile::readChunks(std::size_t at, std::size_t count) const {
  const std::size_t bytes = count * kChunk;
  if (at + bytes > size_) return false;
  buffer_.resize(bytes);
  std::size_t done = 0;
  while (done < bytes) {
    const long long n = systemfile::readAt(*fd_, buffer_.data() + done, bytes - done, at + done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  if (encryption_ != 0) pxcrypt::decryptMbBlock(reinterpret_cast<std::uint8_t*>(buffer_.data()), encryption_, bytes);
  return true;
}

std::optional<std::string_view> MemoFile::blob(const std::uint8_t* reference, std::uint32_t size) const {
  const std::uint32_t where = bytes::le32(reference);
  const unsigned index = where & 0xFF;
  const std::size_t blockAt = where & 0xFFFFFF00u;
  if (blockAt == 0 || blockAt % kChunk != 0 || !readChunks(blockAt, 1)) return std::nullopt;
  const auto* block = reinterpret_cast<const std::uint8_t*>(buffer_.data());
  const std::size_t chunks = bytes::le16(block + 1);
  if (chunks == 0 || blockAt + chunks * kChunk > size_) return std::nullopt;
  std::size_t start = 0;
  if (index == 0xFF) {
    if (block[0] != kSingleBlob || bytes::le32(block + 3) != size) return std::nullopt;
    start = 9;
  } else {
    if (block[0] != kSubBlocks || index >= 64) return std::nullopt;
    const std::uint8_t* entry = block + 12 + 5 * index;
    const std::size_t units = entry[1];
    if (entry[0] == 0 || units * 16 < size) return std::nullopt;
    start = static_cast<std::size_t>(entry[0]) * 16;
  }
  if (start + size > chunks * kChunk) return std::nullopt;
  if (start + size > kChunk && !readChunks(blockAt, chunks)) return std::nullopt;
  return std::string_view(buffer_.data() + start, size);
}

}  // namespace tabulex::engine
