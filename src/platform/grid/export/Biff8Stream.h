#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace tabulex {

// Writes BIFF8 records (id, length, little-endian body) into a buffer. With a
// sink the buffer is handed over in blocks as it fills (a worksheet of a
// large grid never sits in memory whole); without one everything stays in
// data(), where values may be patched afterwards (sheet offsets).
class Biff8Stream {
 public:
  using Sink = std::function<void(const char* data, qsizetype size)>;
  static constexpr int kMaxRecordBody = 8224;

  explicit Biff8Stream(Sink sink = nullptr) : sink_(std::move(sink)) {}

  void begin(quint16 id);
  void end();  // writes the body length of the record begun last
  // A whole record.
  void record(quint16 id, const QByteArray& body);

  Biff8Stream& u8(quint8 v) {
    buffer_.append(static_cast<char>(v));
    return *this;
  }
  Biff8Stream& u16(quint16 v);
  Biff8Stream& u32(quint32 v);
  Biff8Stream& f64(double v);
  Biff8Stream& bytes(const QByteArray& v) {
    buffer_.append(v);
    return *this;
  }
  // Text with a 1-byte length (sheet and font names) or a 2-byte length,
  // each followed by its flag byte: 8-bit characters when every character
  // fits, UTF-16LE otherwise.
  Biff8Stream& shortString(const QString& text) { return string(text, true); }
  Biff8Stream& longString(const QString& text) { return string(text, false); }

  // Bytes written since the stream began (handed over or buffered).
  qint64 position() const { return handedOver_ + buffer_.size(); }
  // Body bytes of the open record so far.
  qsizetype bodySize() const { return buffer_.size() - recordStart_ - 4; }

  void patchU32(qint64 position, quint32 value);
  const QByteArray& data() const { return buffer_; }
  // Hands the buffer to the sink (between records only).
  void flush();

  // Whether `text` can be stored with 8-bit characters.
  static bool fitsLatin1(QStringView text);
  // The characters of `text` as stored with the given width.
  static void appendChars(QByteArray& out, QStringView text, bool latin1);

 private:
  Biff8Stream& string(const QString& text, bool shortLength);

  QByteArray buffer_;
  qint64 handedOver_ = 0;
  qsizetype recordStart_ = -1;
  Sink sink_;
};

}  // namespace tabulex
