#include "OleStream.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "CompoundFileLayout.h"
#include "FileCreationError.h"

namespace tabulex {

OleStream::OleStream(int fd, const QString& /*filePath*/, const char* streamName, const QString& errorPath)
    : errorPath_(errorPath), streamName_(streamName) {
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    fail(err);
  }
  // The header's place; it is written last, when the stream's size is known.
  const std::string placeholder(CompoundFileLayout::kSectorSize, '\0');
  put(placeholder.data(), placeholder.size());
}

OleStream::~OleStream() {
  if (file_) std::fclose(file_);
}

void OleStream::put(const char* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) fail(errno);
}

void OleStream::write(const char* data, qsizetype size) {
  if (size <= 0) return;
  if (size_ + static_cast<std::uint64_t>(size) > CompoundFileLayout::kMaxStreamSize)
    throw FileCreationError(errorPath_, QStringLiteral("el libro supera los 4 GB que admite un archivo XLS"));
  put(data, static_cast<std::size_t>(size));
  size_ += static_cast<std::uint64_t>(size);
}

void OleStream::close() {
  const CompoundFileLayout layout(streamName_, size_);
  const std::size_t tail = size_ % CompoundFileLayout::kSectorSize;
  if (tail != 0) {
    const std::string padding(CompoundFileLayout::kSectorSize - tail, '\0');
    put(padding.data(), padding.size());
  }
  const std::string frame = layout.afterStream();
  put(frame.data(), frame.size());
  if (std::fseek(file_, 0, SEEK_SET) != 0) fail(errno);
  const std::string header = layout.header();
  put(header.data(), header.size());
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) fail(errno);  // a full disk may show only here
}

void OleStream::fail(int errnum) const { throw FileCreationError(errorPath_, errnum ? errnum : EIO); }

}  // namespace tabulex
