#pragma once
#include <QString>
#include <memory>
#include <string_view>

#include "ParallelDeflate.h"

namespace tabulex {

// A ZIP archive written entry by entry through libminizip, one entry open at
// a time. Each entry is deflated as it streams in, in pieces compressed on
// every processor (ParallelDeflate) and stored raw. Failures throw
// FileCreationError naming `reportedPath` (the file the user asked for, which
// may differ from the temporary file being written).
class ZipPackage {
 public:
  // `engine`: the compressor of every entry.
  ZipPackage(const QString& filePath, const QString& reportedPath,
             ParallelDeflate::Engine engine = ParallelDeflate::fastest());
  ~ZipPackage();  // closes an unfinished archive as it stands; the caller discards it
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // `large` marks an entry that may pass 4 GB (ZIP64 headers).
  void beginEntry(const char* name, bool large = false);
  void write(std::string_view bytes);
  void endEntry();
  void close();

 private:
  void check(int result) const;
  void writeRaw(std::string_view bytes);

  void* zip_ = nullptr;
  QString reported_;
  bool entryOpen_ = false;
  ParallelDeflate::Engine engine_;
  std::unique_ptr<ParallelDeflate> deflate_;
};

}  // namespace tabulex
