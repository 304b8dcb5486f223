#pragma once
#include <QString>
#include <QStringView>

#include "AtomicFile.h"

namespace tabulex {

// A UTF-16LE text file that begins with a byte-order mark, written through an
// AtomicFile with a buffer so that a million-row grid costs few system calls.
class Utf16TextFile {
 public:
  explicit Utf16TextFile(const QString& targetPath);

  Utf16TextFile& operator<<(QStringView text) {
    if (text.size() >= kFlushChars) {
      writeLarge(text);
      return *this;
    }
    buffer_.append(text);
    if (buffer_.size() >= kFlushChars) flush();
    return *this;
  }
  Utf16TextFile& operator<<(QChar c) {
    buffer_.append(c);
    return *this;
  }
  // Writes what is buffered, then `text` straight from where it is (where the
  // machine's order is the file's): for text made in pieces of its own.
  void writeUnbuffered(QStringView text) { writeLarge(text); }
  // Writes what is buffered and puts the file in place.
  void commit();

 private:
  static constexpr qsizetype kFlushChars = 1 << 18;
  void flush();
  // What is buffered, then `text` without a copy (where the machine's order
  // is the file's).
  void writeLarge(QStringView text);

  AtomicFile file_;
  QString buffer_;
};

}  // namespace tabulex
