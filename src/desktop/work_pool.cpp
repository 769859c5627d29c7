#include "desktop/work_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace desktop {
namespace {

/// A nice value: the least that such a thread gets is a tenth of a core.
constexpr int kLowPriority = 10;

}  // namespace

struct WorkPool::Shared {
  std::mutex guard;
  std::condition_variable changed;
  std::deque<std::function<void()>> low;
  int busy = 0;        ///< Pieces that run, of either kind.
  int lowThreads = 0;  ///< Still to be started.
  bool closing = false;

  void Ended() {
    {
      const std::lock_guard lock(guard);
      --busy;
    }
    changed.notify_all();
  }

  /// Takes low-priority work in turn, until the pool closes.
  static void Serve(const std::shared_ptr<Shared>& shared) {
    // Below the game's own threads, so that a large picture slows no frame.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowPriority);
    for (;;) {
      std::unique_lock lock(shared->guard);
      shared->changed.wait(lock, [&] { return shared->closing || !shared->low.empty(); });
      if (shared->low.empty()) return;
      std::function<void()> work = std::move(shared->low.front());
      shared->low.pop_front();
      ++shared->busy;
      lock.unlock();
      work();
      shared->Ended();
    }
  }
};

// The threads begin with the first work, not before: while a process has only one, the C library
// reads files without locking them, and the window's set-up reads a long table of the keyboard's
// compositions a character at a time, which took 8 ms with the threads waiting and 1 ms without.
WorkPool::WorkPool(int lowThreads) : shared_(std::make_shared<Shared>()) {
  shared_->lowThreads = lowThreads;
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard lock(shared_->guard);
    shared_->closing = true;
  }
  // What still waits was let go of with its holder, and ends as soon as it begins.
  shared_->changed.notify_all();
}

void WorkPool::Start(std::function<void()> work, engine::Priority priority) {
  int toStart = 0;
  {
    const std::lock_guard lock(shared_->guard);
    if (priority == engine::Priority::Low) {
      shared_->low.push_back(std::move(work));
      toStart = std::exchange(shared_->lowThreads, 0);
    } else {
      ++shared_->busy;
    }
  }
  if (priority == engine::Priority::Low) {
    for (int i = 0; i < toStart; ++i) {
      std::thread([shared = shared_] { Shared::Serve(shared); }).detach();
    }
    shared_->changed.notify_all();
    return;
  }
  std::thread([shared = shared_, work = std::move(work)] {
    work();
    shared->Ended();
  }).detach();
}

void WorkPool::WaitUntilIdle(std::chrono::steady_clock::time_point limit) {
  std::unique_lock lock(shared_->guard);
  shared_->changed.wait_until(lock, limit,
                              [this] { return shared_->low.empty() && shared_->busy == 0; });
}

}  // namespace desktop
