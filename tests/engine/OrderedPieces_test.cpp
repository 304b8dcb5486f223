// Pieces made on the pool's threads are handed over in order, each whole,
// one at a time, a worker's number is never shared by two pieces in the
// making, and a failure on either side stops the run with the first
// error and no hang, whatever the number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "OrderedPieces.h"
#include "WorkerPool.h"

using namespace tabulex::engine;

namespace {

// A piece's content, at a length that differs from piece to piece, so that a
// buffer holding the wrong piece, or one overwritten before it was handed
// over, shows.
std::string contentOf(std::size_t piece) { return std::to_string(piece) + std::string(piece % 13, '.'); }

TEST(OrderedPieces, EveryPieceArrivesOnceInOrderWhateverTheThreads) {
  for (const unsigned helpers : {0u, 1u, 3u}) {
    WorkerPool pool(helpers);
    OrderedPieces<std::string> pieces(pool);
    std::vector<std::atomic<bool>> busy(pool.width());
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{300}}) {
      std::vector<std::string> got;
      std::atomic<int> handing{0};
      bool overlapped = false;
      pieces.run(
          count,
          [&](std::size_t piece, std::string& buffer, std::size_t worker) {
            // A worker's number is its own while it makes a piece.
            if (worker >= pool.width() || busy[worker].exchange(true)) ADD_FAILURE() << "worker " << worker;
            buffer.clear();
            // Uneven work, so that pieces end out of order and are made at once.
            for (std::size_t k = 0; k < (piece * 7919) % 50; ++k) buffer += 'x';
            if (piece % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
            buffer = contentOf(piece);
            if (worker < pool.width()) busy[worker] = false;
          },
          [&](std::size_t piece, std::string& buffer) {
            overlapped = overlapped || handing.fetch_add(1) != 0;
            // A slow hand-over now and then: the makers run ahead as far as
            // the ring lets them, and must not write over a piece not yet
            // handed over.
            if (piece % 50 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (piece != got.size()) ADD_FAILURE() << "piece " << piece << " after " << got.size();
            got.push_back(buffer);
            handing.fetch_sub(1);
          });
      ASSERT_EQ(got.size(), count) << helpers << " helpers";
      for (std::size_t p = 0; p < count; ++p) EXPECT_EQ(got[p], contentOf(p)) << p;
      EXPECT_FALSE(overlapped);
    }
  }
}

TEST(OrderedPieces, AFailureStopsTheRunAndReachesTheCaller) {
  for (const unsigned helpers : {0u, 1u, 3u}) {
    WorkerPool pool(helpers);
    OrderedPieces<std::string> pieces(pool);
    // Made badly: nothing from the failed piece on is handed over.
    std::size_t handed = 0;
    try {
      pieces.run(
          100, [](std::size_t piece, std::string& b, std::size_t) {
            if (piece == 40) throw std::runtime_error("hecho mal");
            b = contentOf(piece);
          },
          [&](std::size_t piece, std::string&) { handed = piece + 1; });
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "hecho mal");
    }
    EXPECT_LE(handed, 40u);
    // Handed over badly: the run stops there too, and the pool stays usable.
    try {
      pieces.run(
          100, [](std::size_t piece, std::string& b, std::size_t) { b = contentOf(piece); },
          [](std::size_t piece, std::string&) {
            if (piece == 7) throw std::runtime_error("escrito mal");
          });
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "escrito mal");
    }
    std::size_t after = 0;
    pieces.run(10, [](std::size_t, std::string&, std::size_t) {}, [&](std::size_t, std::string&) { ++after; });
    EXPECT_EQ(after, 10u);
  }
}

}  // namespace
