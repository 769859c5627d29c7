#include "engine/async/background.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "engine/app.h"
#include "engine/base/log.h"
#include "engine/ports/device.h"

namespace engine::detail {

struct BackgroundRun::Shared {
  StopFlag stopping{false};
  mutable std::mutex guard;
  std::condition_variable ended;
  bool done = false;
  /// When the device gives no thread.
  std::thread own;
};

BackgroundRun::BackgroundRun(std::function<void(const StopFlag&)> work)
    : shared_(std::make_shared<Shared>()) {
  // The work holds what it shares with its holder, which may be gone by the time it ends.
  auto run = [shared = shared_, work = std::move(work)] {
    try {
      work(shared->stopping);
    } catch (const std::exception& fault) {
      Log(std::string("Work on another thread failed: ") + fault.what());
    }
    {
      const std::lock_guard lock(shared->guard);
      shared->done = true;
    }
    shared->ended.notify_all();
  };
  if (const WorkStarter& start = TheDevice().startWork) {
    start(std::move(run));
  } else {
    shared_->own = std::thread(std::move(run));
  }
}

BackgroundRun::~BackgroundRun() {
  shared_->stopping = true;
  if (shared_->own.joinable()) {
    shared_->own.join();
    return;
  }
  std::unique_lock lock(shared_->guard);
  shared_->ended.wait(lock, [this] { return shared_->done; });
}

bool BackgroundRun::Done() const {
  const std::lock_guard lock(shared_->guard);
  return shared_->done;
}

}  // namespace engine::detail
