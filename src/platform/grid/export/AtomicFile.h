#pragma once
#include <QString>

namespace tabulex {

class FileBatch;

// Writes a file so that it appears complete or not at all: the content goes
// to a temporary file beside the target, which commit() renames over it.
// Without commit() (an error on the way) the temporary file is removed, and
// an interrupted command-line run removes it too (TemporaryFiles). Made while
// a FileBatch is current, the file joins that batch: commit() completes it and
// the batch puts it in place with the others.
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
  // -1 after releaseDescriptor() or takeDescriptor().
  int descriptor() const { return fd_; }
  // Closes the descriptor, for libraries that open the temporary path themselves.
  void releaseDescriptor();
  // Hands the open descriptor over to the caller, who closes it.
  int takeDescriptor();

  // Writes all of `size` bytes to the descriptor.
  void write(const char* data, qsizetype size);
  // Replaces the target with the temporary file (or hands it to the batch).
  void commit();

  // Throws the FileCreationError for the target with `errnum`.
  [[noreturn]] void fail(int errnum) const;

  // Whether `fileName` (without folder) is the name of one of our temporary
  // files: ".tabulex-" and eight hexadecimal digits, then ".", ending ".tmp".
  static bool isTemporaryName(const QString& fileName);
  // A new temporary name for a file beside `targetFileName`.
  static QString newTemporaryName(const QString& targetFileName);

 private:
  QString target_;
  QString temp_;
  int fd_ = -1;
  int slot_ = -1;  // in TemporaryFiles
  FileBatch* batch_ = nullptr;
  bool committed_ = false;
};

}  // namespace tabulex
