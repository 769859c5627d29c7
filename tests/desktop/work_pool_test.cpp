#include "desktop/work_pool.h"

#include "support/app_test.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {
namespace {

using engine::Background;
using engine::Priority;
using engine::StopFlag;

/// The pool as the device's, for work made by hand: no app runs here.
struct Given {
  explicit Given(WorkPool& pool) : pool(pool) {}
  Background<std::string> Low(std::string name, std::function<void(const StopFlag&)> body) {
    return Background<std::string>(
        [this, name, body = std::move(body)](const StopFlag& stop) {
          {
            const std::lock_guard lock(guard);
            begun.push_back(name);
          }
          body(stop);
          return name;
        },
        {.priority = Priority::Low, .waitAtLetGo = false});
  }
  std::vector<std::string> Begun() {
    const std::lock_guard lock(guard);
    return begun;
  }

  WorkPool& pool;
  std::mutex guard;
  std::vector<std::string> begun;
};

/// An app whose device gives this pool's threads.
class PoolAsDevice : public support::AppTest {
 protected:
  PoolAsDevice() {
    device.startWork = [this](std::function<void()> work, Priority priority) {
      pool->Start(std::move(work), priority);
    };
  }

  std::optional<WorkPool> pool{std::in_place, 1};
  Given given{*pool};
};

TEST_F(PoolAsDevice, LowWorkTakesItsTurnAndWhatIsLetGoOfWhileWaitingNeverBegins) {
  std::latch running(1), letThrough(1);
  std::optional first = given.Low("first", [&](const StopFlag& stop) {
    running.count_down();
    // Held in the middle, as a long decode is, until it sees its flag.
    while (!stop) std::this_thread::yield();
    letThrough.wait();
  });
  std::optional second = given.Low("second", [](const StopFlag&) {});
  running.wait();
  EXPECT_FALSE(first->Done());
  EXPECT_FALSE(second->Done());

  // Neither waits for its work, which holds all that it touches.
  second.reset();
  first.reset();
  letThrough.count_down();
  Background<std::string> third = given.Low("third", [](const StopFlag&) {});
  while (!third.Done()) std::this_thread::yield();
  EXPECT_EQ(third.Take(), "third");
  EXPECT_THAT(given.Begun(), testing::ElementsAre("first", "third"));
}

std::ptrdiff_t ThreadsOfThisProcess() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                       std::filesystem::directory_iterator());
}

// While a process has one thread, the C library reads its files without locks: the window's set-up
// comes before any work, and is quicker for it.
TEST(WorkPool, StartsNoThreadBeforeItsFirstWork) {
  const std::ptrdiff_t before = ThreadsOfThisProcess();
  WorkPool pool(3);
  EXPECT_LE(ThreadsOfThisProcess(), before);

  std::latch done(1);
  std::thread::id worker;
  pool.Start(
      [&] {
        worker = std::this_thread::get_id();
        done.count_down();
      },
      Priority::Low);
  done.wait();
  EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(PoolAsDevice, LettingGoOfThePoolWaitsForNoWork) {
  // The work outlives the test's own scope here, so it holds all that it touches.
  struct Shared {
    std::latch begun{2};
    std::latch letThrough{1};
    std::atomic<int> ended = 0;
  };
  const auto shared = std::make_shared<Shared>();
  {
    Background<std::string> endless = given.Low("endless", [shared](const StopFlag&) {
      shared->begun.count_down();
      shared->letThrough.wait();
      ++shared->ended;
    });
    Background<int> normal(
        [shared](const StopFlag&) {
          shared->begun.count_down();
          shared->letThrough.wait();
          ++shared->ended;
          return 1;
        },
        {.waitAtLetGo = false});
    shared->begun.wait();
    pool.reset();
  }
  EXPECT_EQ(shared->ended, 0);
  shared->letThrough.count_down();
  while (shared->ended < 2) std::this_thread::yield();
}

}  // namespace
}  // namespace desktop
