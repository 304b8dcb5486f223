// Worker threads that use what the writers use end cleanly: the report writes two campuses at
// once, each on a thread of its own that ends with its campus.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <future>
#include <thread>

#include "AtomicFile.h"
#include "InterruptsHeld.h"

namespace tabulex::testing {
namespace {

// A thread that matched a regular expression (the temporary names are one) used to crash now
// and then as it ended on Windows; many threads make the once-in-a-while certain.
TEST(WorkerThreads, ThreadsThatMatchTemporaryNamesEndCleanly) {
  for (int i = 0; i < 64; ++i) {
    bool temporary = false, other = true;
    std::thread worker([&] {
      temporary = AtomicFile::isTemporaryName(QStringLiteral(".tabulex-0123abcd.PL01-Alumnos.xls.tmp"));
      other = AtomicFile::isTemporaryName(QStringLiteral("PL01-Alumnos.xls"));
    });
    worker.join();
    EXPECT_TRUE(temporary);
    EXPECT_FALSE(other);
  }
}

// Steps that hold interruptions back on two threads at once (two campuses putting their files in
// place) never wait for each other: one that waited could wait for a lock the other holds.
TEST(WorkerThreads, HoldsOnTwoThreadsDoNotWaitForEachOther) {
  std::promise<void> firstHolds, secondHolds;
  std::thread first([&] {
    const InterruptsHeld held;
    const InterruptsHeld again;  // a holder may hold again
    firstHolds.set_value();
    secondHolds.get_future().wait_for(std::chrono::seconds(10));
  });
  firstHolds.get_future().wait();
  std::future<void> second = std::async(std::launch::async, [&] {
    const InterruptsHeld held;
    secondHolds.set_value();
  });
  EXPECT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  first.join();
  second.wait();
}

}  // namespace
}  // namespace tabulex::testing
