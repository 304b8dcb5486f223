// Threads that used a regular expression must end cleanly. With MinGW's
// emulated thread-local storage, Qt's per-thread JIT stack of
// QRegularExpression was destroyed after its storage was freed, so a thread
// that read a typed date (FilterCondition) could crash the program as it
// ended; tabulex-report's campus threads did under Wine.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "FilterCondition.h"

namespace tabulex::testing {
namespace {

TEST(ThreadExit, ThreadsThatReadTypedDatesEndCleanly) {
  // One at a time and two side by side, as the report runs its campuses;
  // enough rounds that freed storage is reused.
  for (int round = 0; round < 40; ++round) {
    std::vector<FilterCondition::Kind> kinds(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < (round % 2) + 1; ++t)
      threads.emplace_back([&kinds, t] { kinds[t] = FilterCondition::typed(QStringLiteral(">=01/02/2020"), FieldType::Date).kind(); });
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < threads.size(); ++t) EXPECT_EQ(kinds[t], FilterCondition::Kind::Compare) << round;
  }
}

}  // namespace
}  // namespace tabulex::testing
