/*
 * Runs work on the caller's thread before Start returns, or, when eager, hands it with its
 * priority to the device's pool.
 */
#include "autoplay/workers.h"

#include <chrono>

namespace autoplay {

void Workers::Start(std::function<void()> work, engine::Priority priority) {
  if (!eager) return work();
  device_.Start(std::move(work), priority);
}

void Workers::WaitUntilIdle(double seconds) {
  device_.WaitUntilIdle(std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds)));
}

}  // namespace autoplay
