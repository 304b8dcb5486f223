// Holding interruptions back must never make one thread wait for another:
// a campus of a report holds them while it puts its files in place and then
// reports them written, while the report's own thread, under the summary's
// lock, holds them to change the summary line. Each waits for nothing but the
// other's end of a short step.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "InterruptCleanup.h"
#include "InterruptsHeld.h"

namespace tabulex::testing {
namespace {

// Runs `step` on a thread of its own while another thread holds
// interruptions back; true when it ends without that hold ending first.
template <typename Step>
bool endsWhileAnotherThreadHolds(Step step) {
  std::promise<void> holding, release;
  std::thread holder([&] {
    const InterruptsHeld held;
    holding.set_value();
    release.get_future().wait();
  });
  holding.get_future().wait();
  auto done = std::async(std::launch::async, step);
  // Generous: a step that is waiting for the hold never ends before it is let go.
  const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  holder.join();
  done.get();
  return ended;
}

TEST(InterruptsHeld, HoldsOnSeveralThreadsAtOnce) {
  EXPECT_TRUE(endsWhileAnotherThreadHolds([] { const InterruptsHeld held; }));
  EXPECT_TRUE(endsWhileAnotherThreadHolds([] {
    InterruptCleanup::setSummary("tabulex-report: 1 de 2 planteles escritos en ", " s; interrumpido");
  }));
}

TEST(InterruptsHeld, AHolderHoldsAgainOnItsOwnThread) {
  EXPECT_TRUE(endsWhileAnotherThreadHolds([] {
    const InterruptsHeld outer;
    const InterruptsHeld inner;
    InterruptCleanup::setSummary("antes ", " después");
  }));
}

}  // namespace
}  // namespace tabulex::testing
