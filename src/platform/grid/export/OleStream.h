#pragma once
#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tabulex {

// One named stream inside a new OLE2 compound file (CompoundFileLayout): the
// bytes go to the file as they are written, the frame and header at close().
// Without close() the destructor only releases the file.
class OleStream {
 public:
  // Writes into the open descriptor `fd` (of the file at `filePath`), which
  // the stream now owns: libgsf makes no file of its own beside it.
  // `errorPath` is the path named in errors (the file the user asked for).
  OleStream(int fd, const QString& filePath, const char* streamName, const QString& errorPath);
  ~OleStream();
  OleStream(const OleStream&) = delete;
  OleStream& operator=(const OleStream&) = delete;

  void write(const char* data, qsizetype size);
  void close();

 private:
  void put(const char* data, std::size_t size);
  [[noreturn]] void fail(int errnum) const;

  QString errorPath_;
  std::string streamName_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

}  // namespace tabulex
