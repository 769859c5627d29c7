#include "desktop/work_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace desktop {
namespace {

/// A nice value: the least that such a thread gets is a tenth of a core.
constexpr int kLowPriority = 10;

}  // namespace

struct WorkPool::Shared {
  std::mutex guard;
  std::condition_variable changed;
  std::deque<std::function<void()>> low;
  int busy = 0;  ///< Pieces that run, of either kind.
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

WorkPool::WorkPool(int lowThreads) : shared_(std::make_shared<Shared>()) {
  for (int i = 0; i < lowThreads; ++i) {
    std::thread([shared = shared_] { Shared::Serve(shared); }).detach();
  }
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
  {
    const std::lock_guard lock(shared_->guard);
    if (priority == engine::Priority::Low) {
      shared_->low.push_back(std::move(work));
    } else {
      ++shared_->busy;
    }
  }
  if (priority == engine::Priority::Low) {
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
