#include "engine/async/background.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "engine/app.h"
#include "engine/base/log.h"
#include "engine/ports/device.h"

namespace engine {

void StartWork(std::function<void()> work, Priority priority) {
  if (AppRuns()) {
    if (const WorkStarter& start = TheDevice().startWork) return start(std::move(work), priority);
  }
  // The work holds what it touches, so the thread needs no holder.
  std::thread(std::move(work)).detach();
}

namespace detail {

struct BackgroundRun::Shared {
  StopFlag stopping{false};
  std::mutex guard;
  std::condition_variable ended;
  bool begun = false;
  bool done = false;
};

BackgroundRun::BackgroundRun(std::function<void(const StopFlag&)> work, WorkOptions options)
    : shared_(std::make_shared<Shared>()), waits_(options.waitAtLetGo) {
  // The work holds what it shares with its holder, which may be gone by the time it ends.
  auto run = [shared = shared_, work = std::move(work)] {
    {
      const std::lock_guard lock(shared->guard);
      // Let go of while it waited for a thread: nobody waits for it.
      if (shared->stopping) return;
      shared->begun = true;
    }
    try {
      work(shared->stopping);
    } catch (const std::exception& fault) {
      Log(std::string("Work on another thread failed: ") + fault.what());
    } catch (...) {
      Log("Work on another thread failed with a fault of no known kind");
    }
    {
      const std::lock_guard lock(shared->guard);
      shared->done = true;
    }
    shared->ended.notify_all();
  };
  StartWork(std::move(run), options.priority);
}

BackgroundRun& BackgroundRun::operator=(BackgroundRun&& other) noexcept {
  if (this != &other) {
    LetGo();
    shared_ = std::move(other.shared_);
    waits_ = std::exchange(other.waits_, false);
  }
  return *this;
}

BackgroundRun::~BackgroundRun() { LetGo(); }

void BackgroundRun::LetGo() {
  if (!shared_) return;
  std::unique_lock lock(shared_->guard);
  shared_->stopping = true;
  // Work that has not begun never will, so only work that runs is waited for.
  if (waits_ && shared_->begun) shared_->ended.wait(lock, [this] { return shared_->done; });
  lock.unlock();
  shared_.reset();
}

bool BackgroundRun::Done() const {
  if (!shared_) return true;
  const std::lock_guard lock(shared_->guard);
  return shared_->done;
}

}  // namespace detail
}  // namespace engine
