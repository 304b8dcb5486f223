#pragma once
#include <QString>
#include <string_view>

namespace tabulex {

// A ZIP archive written entry by entry through libminizip, each entry
// deflated as it streams in, one entry open at a time. Failures throw
// FileCreationError naming `reportedPath` (the file the user asked for, which
// may differ from the temporary file being written).
class ZipPackage {
 public:
  ZipPackage(const QString& filePath, const QString& reportedPath);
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

  void* zip_ = nullptr;
  QString reported_;
  bool entryOpen_ = false;
};

}  // namespace tabulex
