#pragma once
#include <zlib.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <string_view>

namespace tabulex {

// One raw deflate stream made of independently compressed pieces, so that
// several processors compress a large entry at once. Each piece but the last
// ends with a full flush (byte-aligned, not final) and the last with the final
// block, so the pieces laid end to end are one valid deflate stream; the CRC
// of the whole is combined from the pieces'. Compressed pieces reach `sink`
// in order, on the calling thread.
//
// Two compressors make the pieces: ISA-L's, where the build has it (five
// times as fast as zlib on spreadsheet XML, and a little smaller), and zlib's,
// always there (the only one in builds without ISA-L). Both write the same
// kind of stream; the choice is made per object.
class ParallelDeflate {
 public:
  using Sink = std::function<void(std::string_view)>;
  enum class Engine { Isal, Zlib };

  static bool available(Engine engine);
  // The fastest one built in.
  static Engine fastest();

  ParallelDeflate(int level, Sink sink, Engine engine = fastest());
  ~ParallelDeflate();  // waits for pieces still under way, discarding them
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;

  void write(std::string_view bytes);
  // Compresses what is left, ends the stream and hands everything to the sink.
  void finish();

  std::uint64_t size() const { return size_; }
  std::uint32_t crc() const { return static_cast<std::uint32_t>(crc_); }

  // The pieces' size: large enough that the lost history at each boundary
  // costs nothing measurable, small enough to keep memory low.
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

 private:
  struct Piece {
    std::string data;
    uLong crc = 0;
    std::size_t size = 0;
  };
  static Piece compress(Engine engine, std::string input, int level, bool last);
  static Piece compressZlib(std::string input, int level, bool last);
  static Piece compressIsal(std::string input, int level, bool last);
  void submit(bool last);
  void takeOldest();

  int level_;
  Sink sink_;
  Engine engine_;
  std::string pending_;
  std::deque<std::future<Piece>> inFlight_;
  std::size_t maxInFlight_;
  std::uint64_t size_ = 0;
  uLong crc_ = 0;
};

}  // namespace tabulex
