#include "ParallelDeflate.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace tabulex {

ParallelDeflate::ParallelDeflate(int level, Sink sink)
    : level_(level),
      sink_(std::move(sink)),
      // The thread that produces the bytes works too: one piece per other
      // processor plus one waiting keeps every processor busy.
      maxInFlight_(std::max(2u, std::thread::hardware_concurrency())),
      crc_(crc32(0L, Z_NULL, 0)) {
  pending_.reserve(kPiece);
}

ParallelDeflate::~ParallelDeflate() {
  for (auto& f : inFlight_)
    if (f.valid()) f.wait();
}

void ParallelDeflate::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), kPiece - pending_.size());
    pending_.append(bytes.data(), n);
    bytes.remove_prefix(n);
    if (pending_.size() == kPiece) submit(false);
  }
}

void ParallelDeflate::finish() {
  submit(true);
  while (!inFlight_.empty()) takeOldest();
}

void ParallelDeflate::submit(bool last) {
  if (inFlight_.size() >= maxInFlight_) takeOldest();
  std::string input;
  input.swap(pending_);
  pending_.reserve(kPiece);
  inFlight_.push_back(std::async(std::launch::async, &ParallelDeflate::compress, std::move(input), level_, last));
}

void ParallelDeflate::takeOldest() {
  Piece piece = inFlight_.front().get();
  inFlight_.pop_front();
  // A piece is at most kPiece bytes: z_off_t (32 bits on Windows) holds its length.
  static_assert(kPiece <= 0x7fffffff);
  crc_ = crc32_combine(crc_, piece.crc, static_cast<z_off_t>(piece.size));
  size_ += piece.size;
  sink_(piece.data);
}

ParallelDeflate::Piece ParallelDeflate::compress(std::string input, int level, bool last) {
  Piece piece;
  piece.size = input.size();
  piece.crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(input.data()), input.size());
  z_stream z{};
  // Raw deflate (negative window bits): the ZIP entry carries no zlib header.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("no se puede iniciar la compresión");
  piece.data.resize(deflateBound(&z, static_cast<uLong>(input.size())) + 64);
  z.next_in = reinterpret_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  int status = Z_OK;
  std::size_t produced = 0;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(piece.data.data() + produced);
    z.avail_out = static_cast<uInt>(piece.data.size() - produced);
    status = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    produced = piece.data.size() - z.avail_out;
    if (status == Z_STREAM_ERROR) break;
    if (last ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0)) break;
    piece.data.resize(piece.data.size() * 2);
  }
  deflateEnd(&z);
  if (status == Z_STREAM_ERROR) throw std::runtime_error("error al comprimir");
  piece.data.resize(produced);
  return piece;
}

}  // namespace tabulex
