#include "Biff8Stream.h"

#include <QtEndian>
#include <cstring>
#include <stdexcept>

namespace tabulex {

namespace {
constexpr qsizetype kFlushBytes = 1 << 16;
}

void Biff8Stream::begin(quint16 id) {
  recordStart_ = buffer_.size();
  u16(id).u16(0);
}

void Biff8Stream::end() {
  const qsizetype length = bodySize();
  if (length > kMaxRecordBody) throw std::logic_error("BIFF8 record longer than 8224 bytes");
  qToLittleEndian<quint16>(static_cast<quint16>(length), buffer_.data() + recordStart_ + 2);
  recordStart_ = -1;
  if (sink_ && buffer_.size() >= kFlushBytes) flush();
}

void Biff8Stream::record(quint16 id, const QByteArray& body) {
  begin(id);
  bytes(body);
  end();
}

Biff8Stream& Biff8Stream::u16(quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  buffer_.append(b, 2);
  return *this;
}

Biff8Stream& Biff8Stream::u32(quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  buffer_.append(b, 4);
  return *this;
}

Biff8Stream& Biff8Stream::f64(double v) {
  quint64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  char b[8];
  qToLittleEndian(bits, b);
  buffer_.append(b, 8);
  return *this;
}

bool Biff8Stream::fitsLatin1(QStringView text) {
  for (QChar c : text) {
    if (c.unicode() > 0xFF) return false;
  }
  return true;
}

void Biff8Stream::appendChars(QByteArray& out, QStringView text, bool latin1) {
  if (latin1) {
    for (QChar c : text) out.append(static_cast<char>(c.unicode()));
    return;
  }
  for (QChar c : text) {
    char b[2];
    qToLittleEndian<quint16>(c.unicode(), b);
    out.append(b, 2);
  }
}

Biff8Stream& Biff8Stream::string(const QString& text, bool shortLength) {
  const QStringView chars = QStringView(text).left(shortLength ? 0xFF : 0xFFFF);
  const bool latin1 = fitsLatin1(chars);
  if (shortLength) {
    u8(static_cast<quint8>(chars.size()));
  } else {
    u16(static_cast<quint16>(chars.size()));
  }
  u8(latin1 ? 0 : 1);
  appendChars(buffer_, chars, latin1);
  return *this;
}

void Biff8Stream::patchU32(qint64 position, quint32 value) {
  qToLittleEndian(value, buffer_.data() + (position - handedOver_));
}

void Biff8Stream::flush() {
  if (!sink_ || buffer_.isEmpty()) return;
  sink_(buffer_.constData(), buffer_.size());
  handedOver_ += buffer_.size();
  buffer_.resize(0);
}

}  // namespace tabulex
