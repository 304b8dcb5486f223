#include "ParallelDeflate.h"

#if TABULEX_HAVE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <memory>
#include <vector>
#endif

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "ProcessorShare.h"

namespace tabulex {

bool ParallelDeflate::available(Engine engine) {
#if TABULEX_HAVE_ISAL
  (void)engine;
  return true;
#else
  return engine == Engine::Zlib;
#endif
}

ParallelDeflate::Engine ParallelDeflate::fastest() { return available(Engine::Isal) ? Engine::Isal : Engine::Zlib; }

ParallelDeflate::ParallelDeflate(int level, Sink sink, Engine engine)
    : level_(level),
      sink_(std::move(sink)),
      engine_(available(engine) ? engine : Engine::Zlib),
      // The thread that produces the bytes works too: one piece per other
      // processor plus one waiting keeps every processor busy (of the
      // thread's share, when it has one).
      maxInFlight_(static_cast<std::size_t>(ProcessorShare::processors())),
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
  inFlight_.push_back(std::async(std::launch::async, &ParallelDeflate::compress, engine_, std::move(input), level_, last));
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

ParallelDeflate::Piece ParallelDeflate::compress(Engine engine, std::string input, int level, bool last) {
  return engine == Engine::Isal ? compressIsal(std::move(input), level, last) : compressZlib(std::move(input), level, last);
}

#if TABULEX_HAVE_ISAL

// ISA-L's deflate at its level 1 (any level asked above 0): on spreadsheet
// XML five times as fast as zlib's level 1, and its output a little smaller.
ParallelDeflate::Piece ParallelDeflate::compressIsal(std::string input, int level, bool last) {
  Piece piece;
  piece.size = input.size();
  piece.crc = crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(input.data()), input.size());
  // The stream's state holds its history window: too large for a thread's stack.
  const auto z = std::make_unique<isal_zstream>();
  isal_deflate_init(z.get());
  std::vector<std::uint8_t> levelBuffer(level > 0 ? ISAL_DEF_LVL1_DEFAULT : 0);
  z->level = level > 0 ? 1 : 0;
  z->level_buf = levelBuffer.data();
  z->level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
  z->gzip_flag = IGZIP_DEFLATE;  // raw: the ZIP entry carries no header
  z->flush = last ? NO_FLUSH : FULL_FLUSH;
  z->end_of_stream = last ? 1 : 0;
  z->next_in = reinterpret_cast<std::uint8_t*>(input.data());
  z->avail_in = static_cast<std::uint32_t>(input.size());
  // Stored blocks bound the output: 5 bytes of header per 64 KB at worst.
  piece.data.resize(input.size() + input.size() / 8 + 1024);
  std::size_t produced = 0;
  for (;;) {
    z->next_out = reinterpret_cast<std::uint8_t*>(piece.data.data() + produced);
    z->avail_out = static_cast<std::uint32_t>(piece.data.size() - produced);
    if (isal_deflate(z.get()) != COMP_OK) throw std::runtime_error("error al comprimir");
    produced = piece.data.size() - z->avail_out;
    const bool done = last ? z->internal_state.state == ZSTATE_END
                           : z->avail_in == 0 && z->avail_out != 0;  // a full buffer may hide more
    if (done) break;
    if (z->avail_out == 0) piece.data.resize(piece.data.size() * 2);
  }
  piece.data.resize(produced);
  piece.data.shrink_to_fit();  // the piece may wait its turn: hold what it is, not what it might have been
  return piece;
}

#else

ParallelDeflate::Piece ParallelDeflate::compressIsal(std::string input, int level, bool last) {
  return compressZlib(std::move(input), level, last);  // not built: available() says so
}

#endif

ParallelDeflate::Piece ParallelDeflate::compressZlib(std::string input, int level, bool last) {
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
  piece.data.shrink_to_fit();  // the piece may wait its turn: hold what it is, not what it might have been
  return piece;
}

}  // namespace tabulex
