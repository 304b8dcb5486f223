#include "Utf16TextFile.h"

#include <QtEndian>

namespace tabulex {

Utf16TextFile::Utf16TextFile(const QString& targetPath) : file_(targetPath) {
  buffer_.reserve(kFlushChars + 4096);
  buffer_.append(QChar(0xFEFF));
}

void Utf16TextFile::flush() {
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
  qToLittleEndian<char16_t>(buffer_.utf16(), buffer_.size(), buffer_.data());
#endif
  file_.write(reinterpret_cast<const char*>(buffer_.constData()), buffer_.size() * 2);
  buffer_.resize(0);
}

void Utf16TextFile::writeLarge(QStringView text) {
  flush();
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
  buffer_.append(text);
  flush();
#else
  file_.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
#endif
}

void Utf16TextFile::commit() {
  flush();
  file_.commit();
}

}  // namespace tabulex
