#pragma once

#include <functional>

#include "desktop/work_pool.h"
#include "engine/async/background.h"

namespace autoplay {

/// The tablet's threads for the work that no frame waits for, such as checking a bundle or
/// decoding a picture. The clock runs far ahead of real time, so that work would seem to take
/// ages and no two runs would be the same: it ends inside the frame that starts it. Only when
/// eager, for the bench, does it go to the device's own threads, which get what is left of each
/// real frame, as on a device.
class Workers {
 public:
  explicit Workers(desktop::WorkPool& device) : device_(device) {}

  void Start(std::function<void()> work, engine::Priority priority);
  /// Until no work is left, but no longer than that.
  void WaitUntilIdle(double seconds);

  bool eager = false;

 private:
  desktop::WorkPool& device_;
};

}  // namespace autoplay
