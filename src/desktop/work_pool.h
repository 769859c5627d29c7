#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/async/background.h"

namespace desktop {

/// The desktop's threads for work off the frame, given to the engine as `Device::startWork`. Each
/// piece of normal work gets a thread of its own; low-priority work waits in one queue that a few
/// threads below the game's take in turn, one piece at a time on each. No thread outlives its work
/// by much, and letting go of the pool waits for none: the work holds all that it touches.
class WorkPool {
 public:
  explicit WorkPool(int lowThreads = 2);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  void Start(std::function<void()> work, engine::Priority priority);
  /// Until no work is left, but no longer than that.
  void WaitUntilIdle(std::chrono::steady_clock::time_point limit);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace desktop
