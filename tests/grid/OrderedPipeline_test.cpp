// Pieces made on worker threads reach the caller in order, each whole, and a
// failure on either side stops the run with the first error and no hang.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "OrderedPipeline.h"

using namespace tabulex;

namespace {

// A piece's content: its number, spelt out at a length that differs from
// piece to piece, so that a buffer holding the wrong piece, or a piece made
// over a buffer not yet handed over, shows.
std::string contentOf(int piece) { return std::to_string(piece) + std::string(static_cast<std::size_t>(piece % 13), '.'); }

}  // namespace

TEST(OrderedPipeline, EveryPieceArrivesOnceInOrderWhateverTheWorkers) {
  for (const int workers : {1, 2, 5}) {
    for (const int count : {0, 1, 2, 3, 500}) {
      SCOPED_TRACE("workers " + std::to_string(workers) + ", pieces " + std::to_string(count));
      std::vector<std::string> got;
      OrderedPipeline<std::string> pipeline(workers);
      pipeline.run(
          count,
          [](int piece, std::string& buffer) {
            buffer.clear();
            for (char c : contentOf(piece)) buffer += c;  // slowly, so that workers overtake each other
          },
          [&](int piece, const std::string& buffer) {
            EXPECT_EQ(piece, static_cast<int>(got.size()));
            got.push_back(buffer);
          });
      ASSERT_EQ(got.size(), static_cast<std::size_t>(count));
      for (int p = 0; p < count; ++p) EXPECT_EQ(got[static_cast<std::size_t>(p)], contentOf(p));
    }
  }
}

// A piece that cannot be made, or one that cannot be written (a full disk),
// ends the run with that error; nothing from it on is handed over. (Pieces
// before one that cannot be made may be left too: the run is lost anyway.)
TEST(OrderedPipeline, AFailureStopsTheRunAndReachesTheCaller) {
  struct Case {
    const char* where;
    int failingPiece;
  };
  for (const Case c : {Case{"produce", 0}, Case{"produce", 37}, Case{"consume", 0}, Case{"consume", 37}}) {
    SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.failingPiece));
    const bool inProduce = std::string(c.where) == "produce";
    int consumed = 0;
    OrderedPipeline<std::string> pipeline(2);
    try {
      pipeline.run(
          200,
          [&](int piece, std::string& buffer) {
            if (inProduce && piece == c.failingPiece) throw std::runtime_error("sin memoria");
            buffer = contentOf(piece);
          },
          [&](int piece, const std::string& buffer) {
            if (!inProduce && piece == c.failingPiece) throw std::runtime_error("disco lleno");
            EXPECT_EQ(piece, consumed);
            EXPECT_EQ(buffer, contentOf(piece));
            ++consumed;
          });
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), inProduce ? "sin memoria" : "disco lleno");
    }
    if (inProduce)
      EXPECT_LE(consumed, c.failingPiece);
    else
      EXPECT_EQ(consumed, c.failingPiece);
  }
}
