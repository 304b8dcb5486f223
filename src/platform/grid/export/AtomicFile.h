#pragma once
#include <QString>

namespace tabulex {

// Writes a file so that it appears complete or not at all: the content goes
// to a temporary file beside the target, which commit() renames over it.
// Without commit() (an error on the way) the temporary file is removed.
// Failures throw FileCreationError naming the target's full path.
class AtomicFile {
 public:
  explicit AtomicFile(const QString& targetPath);  // creates the temporary file
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const QString& targetPath() const { return target_; }
  const QString& tempPath() const { return temp_; }
  // Descriptor of the open temporary file (for writers that stream to it);
  // -1 after releaseDescriptor().
  int descriptor() const { return fd_; }
  // Closes the descriptor, for libraries that open the temporary path themselves.
  void releaseDescriptor();

  // Writes all of `size` bytes to the descriptor.
  void write(const char* data, qsizetype size);
  // Replaces the target with the temporary file.
  void commit();

  // Throws the FileCreationError for the target with `errnum`.
  [[noreturn]] void fail(int errnum) const;

 private:
  QString target_;
  QString temp_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace tabulex
