/*
 * Checks WorkerPool::run with zero, one and three helpers: every index of a nested batch runs
 * exactly once, and when tasks throw, run waits for all of them before rethrowing the lowest
 * index's exception.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorkerPool.h"

using tabulex::engine::WorkerPool;

TEST(WorkerPool, RunsEveryTaskOnceAlsoInNestedBatches) {
  for (unsigned helpers : {0u, 1u, 3u}) {
    WorkerPool pool(helpers);
    std::vector<std::atomic<int>> runs(64 * 16);
    // Batches inside batches, as table reads run their blocks as batches.
    pool.run(64, [&](std::size_t outer) {
      pool.run(16, [&](std::size_t inner) { ++runs[outer * 16 + inner]; });
    });
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "task " << i << ", helpers " << helpers;
  }
}

TEST(WorkerPool, TheFailureOfTheLowestTaskIsRethrownAfterAllEnded) {
  WorkerPool pool(2);
  std::atomic<int> ended{0};
  try {
    pool.run(40, [&](std::size_t i) {
      ++ended;
      if (i % 10 == 7) throw std::runtime_error("tarea " + std::to_string(i));
    });
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "tarea 7");
  }
  // All 40 tasks ran although indexes 7, 17, 27 and 37 threw; the message caught above names 7,
  // the lowest.
  EXPECT_EQ(ended.load(), 40);
}
