#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace autoplay {

/// The tablet's threads for the work that no frame waits for, such as checking a bundle. The
/// clock runs far ahead of real time, so that work would seem to take ages and no two runs would
/// be the same: it ends inside the frame that starts it. Only when eager, for the bench, does it
/// run on a thread of its own, which gets what is left of each real frame, as on a device.
class Workers {
 public:
  Workers() = default;
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Start(std::function<void()> work);
  /// Until no work is left, but no longer than that.
  void WaitUntilIdle(double seconds);

  bool eager = false;

 private:
  std::mutex guard_;
  std::condition_variable idle_;
  int busy_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace autoplay
