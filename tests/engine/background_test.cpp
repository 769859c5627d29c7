/*
 * Checks how Background hands work to a thread, gives its result and lets go of it. Depending on
 * the test, the work runs at once, after a frame, when told to, or on a thread of its own,
 * according to what stands behind device.startWork. Latches and flags fix the order of events, so
 * no test relies on sleeping for a given time.
 */
#include "engine/async/background.h"

#include <latch>
#include <thread>

#include "support/app_test.h"

namespace engine {
namespace {

using BackgroundWork = support::AppTest;

// Take throws before the work is done, so Done is polled first.
template <class T>
T Awaited(Background<T>& work) {
  while (!work.Done()) std::this_thread::yield();
  return work.Take();
}

TEST_F(BackgroundWork, GoesToTheDevicesThreadsByItsPriorityOrElseToAThreadOfItsOwn) {
  std::vector<Priority> given;
  device.startWork = [&](std::function<void()> work, Priority priority) {
    given.push_back(priority);
    // Run on the spot, so both results can be taken without waiting.
    work();
  };
  Background<int> normal([](const StopFlag&) { return 1; });
  Background<int> low([](const StopFlag&) { return 2; }, {.priority = Priority::Low});
  EXPECT_THAT(given, testing::ElementsAre(Priority::Normal, Priority::Low));
  EXPECT_EQ(normal.Take() + low.Take(), 3);

  device.startWork = {};
  const std::thread::id main = std::this_thread::get_id();
  Background<std::thread::id> own([](const StopFlag&) { return std::this_thread::get_id(); });
  EXPECT_NE(Awaited(own), main);
}

TEST_F(BackgroundWork, EndsRightAfterTheFrameThatStartedItWhenTheTestPlaysTheDevice) {
  Background<int> work([](const StopFlag&) { return 7; });
  EXPECT_FALSE(work.Done());
  Frames();
  ASSERT_TRUE(work.Done());
  EXPECT_EQ(work.Take(), 7);
  // A second take would give what the first moved away.
  EXPECT_THROW(work.Take(), std::logic_error);
  Background<int> early([](const StopFlag&) { return 7; });
  EXPECT_THROW(early.Take(), std::logic_error);
}

TEST_F(BackgroundWork, LettingGoRaisesTheFlagAndWaitsForTheWorkOnlyWhereAsked) {
  device.startWork = {};
  // This work ends only when told to, so without the flag the test would not end.
  std::latch running(1);
  bool ended = false;
  {
    Background<int> endless([&](const StopFlag& stop) {
      running.count_down();
      while (!stop) std::this_thread::yield();
      ended = true;
      return 0;
    });
    running.wait();
    EXPECT_FALSE(endless.Done());
  }
  // A plain bool will do, as letting go has waited for the thread that wrote it.
  EXPECT_TRUE(ended);

  // This one cannot end before the test lets it, which is after its holder has gone.
  std::latch begun(1), letThrough(1);
  std::atomic<bool> sawStop = false;
  {
    Background<int> free(
        [&](const StopFlag& stop) {
          begun.count_down();
          letThrough.wait();
          sawStop = stop.load();
          return 0;
        },
        {.waitAtLetGo = false});
    // Work let go of before it begins never runs, and then the loop below would have no end.
    begun.wait();
  }
  letThrough.count_down();
  while (!sawStop) std::this_thread::yield();
}

TEST_F(BackgroundWork, WorkThatWaitsForAThreadAndIsLetGoOfNeverBegins) {
  // Held work does not run before RunHeld, so letting go must not wait here even where waitAtLetGo
  // is true: the end of the scope would block for good.
  work.holdLow = true;
  int begun = 0;
  for (const bool waits : {true, false}) {
    Background<int> dropped([&](const StopFlag&) { return ++begun; },
                            {.priority = Priority::Low, .waitAtLetGo = waits});
  }
  EXPECT_EQ(work.Held(), 2u);
  work.RunHeld();
  EXPECT_EQ(begun, 0);
}

TEST_F(BackgroundWork, WhatTheWorkThrowsOfAnyKindGivesAnEmptyResultAndALine) {
  Background<std::string> failing(
      [](const StopFlag&) -> std::string { throw std::runtime_error("no room"); });
  // An int is no std::exception, so there is no message to log.
  Background<std::string> odd([](const StopFlag&) -> std::string { throw 42; });
  Frames();
  EXPECT_EQ(failing.Take(), "");
  EXPECT_EQ(odd.Take(), "");
  EXPECT_EQ(TimesLogged("Work on another thread failed: no room"), 1);
  EXPECT_EQ(TimesLogged("Work on another thread failed with a fault of no known kind"), 1);
}

}  // namespace
}  // namespace engine
