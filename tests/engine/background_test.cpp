#include "engine/async/background.h"

#include <thread>

#include "support/app_test.h"

namespace engine {
namespace {

using BackgroundWork = support::AppTest;

template <class T>
T Awaited(engine::Background<T>& work) {
  while (!work.Done()) std::this_thread::yield();
  return work.Take();
}

TEST_F(BackgroundWork, WorkGivesItsResultToThePollOnAThreadOfItsOwnOrTheDevices) {
  const std::thread::id main = std::this_thread::get_id();
  engine::Background<std::thread::id> own(
      [](const StopFlag&) { return std::this_thread::get_id(); });
  EXPECT_NE(Awaited(own), main);

  std::thread devices;
  device.startWork = [&](std::function<void()> work) { devices = std::thread(std::move(work)); };
  engine::Background<std::thread::id> given(
      [](const StopFlag&) { return std::this_thread::get_id(); });
  EXPECT_EQ(Awaited(given), devices.get_id());
  devices.join();
}

TEST_F(BackgroundWork, LettingGoOfWorkStopsItAndWaitsForIt) {
  // This work ends only when told to, so without the flag the test would not end.
  std::atomic<int> pieces = 0;
  bool ended = false;
  {
    engine::Background<int> endless([&](const StopFlag& stop) {
      while (!stop) ++pieces;
      ended = true;
      return 0;
    });
    while (pieces < 1000) std::this_thread::yield();
    EXPECT_FALSE(endless.Done());
  }
  EXPECT_TRUE(ended);
}

TEST_F(BackgroundWork, WorkThatThrowsGivesAnEmptyResultAndALine) {
  engine::Background<std::string> failing(
      [](const StopFlag&) -> std::string { throw std::runtime_error("no room"); });
  EXPECT_EQ(Awaited(failing), "");
  EXPECT_EQ(TimesLogged("Work on another thread failed: no room"), 1);
}

}  // namespace
}  // namespace engine
