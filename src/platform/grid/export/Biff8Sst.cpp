#include "Biff8Sst.h"

#include <algorithm>

namespace tabulex {

namespace {

constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;

}  // namespace

quint32 Biff8Sst::add(const QString& text) {
  ++references_;
  const auto found = index_.constFind(text);
  if (found != index_.constEnd()) return *found;
  const auto index = static_cast<quint32>(strings_.size());
  index_.insert(text, index);
  strings_.push_back(text);
  return index;
}

void Biff8Sst::write(Biff8Stream& stream) const {
  // EXTSST notes where every `perBucket`-th string begins (at most 128 buckets).
  const quint16 perBucket = static_cast<quint16>(std::max<size_t>(8, (strings_.size() + 127) / 128));
  struct Bucket {
    quint32 streamPosition;
    quint16 recordOffset;
  };
  std::vector<Bucket> buckets;

  qint64 recordStart = stream.position();
  stream.begin(kSst);
  stream.u32(references_).u32(static_cast<quint32>(strings_.size()));
  const auto nextRecord = [&] {
    stream.end();
    recordStart = stream.position();
    stream.begin(kContinue);
  };
  const auto room = [&] { return Biff8Stream::kMaxRecordBody - stream.bodySize(); };

  QByteArray chars;
  for (size_t i = 0; i < strings_.size(); ++i) {
    const QString& text = strings_[i];
    const bool latin1 = Biff8Stream::fitsLatin1(text);
    const int charSize = latin1 ? 1 : 2;
    // The 3-byte header and the first character are never split.
    if (room() < 3 + (text.isEmpty() ? 0 : charSize)) nextRecord();
    if (i % perBucket == 0) {
      buckets.push_back({static_cast<quint32>(stream.position()), static_cast<quint16>(stream.position() - recordStart)});
    }
    stream.u16(static_cast<quint16>(text.size())).u8(latin1 ? 0 : 1);
    qsizetype done = 0;
    while (done < text.size()) {
      if (room() < charSize) {
        nextRecord();
        stream.u8(latin1 ? 0 : 1);  // the rest of a cut string starts with its flag again
      }
      const qsizetype take = std::min<qsizetype>(room() / charSize, text.size() - done);
      chars.resize(0);
      Biff8Stream::appendChars(chars, QStringView(text).mid(done, take), latin1);
      stream.bytes(chars);
      done += take;
    }
  }
  stream.end();

  stream.begin(kExtSst);
  stream.u16(perBucket);
  for (const Bucket& b : buckets) stream.u32(b.streamPosition).u16(b.recordOffset).u16(0);
  stream.end();
}

}  // namespace tabulex
