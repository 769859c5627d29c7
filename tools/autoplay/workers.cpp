#include "autoplay/workers.h"

#include <chrono>

namespace autoplay {

Workers::~Workers() {
  for (std::thread& thread : threads_) thread.join();
}

void Workers::Start(std::function<void()> work) {
  if (!eager) return work();
  {
    const std::lock_guard lock(guard_);
    ++busy_;
  }
  threads_.emplace_back([this, work = std::move(work)] {
    work();
    {
      const std::lock_guard lock(guard_);
      --busy_;
    }
    idle_.notify_all();
  });
}

void Workers::WaitUntilIdle(double seconds) {
  std::unique_lock lock(guard_);
  idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return busy_ == 0; });
}

}  // namespace autoplay
