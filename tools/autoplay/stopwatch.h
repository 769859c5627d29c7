#pragma once

#include <ctime>

namespace autoplay {

/// Adds to a total the seconds that this thread works during its life. Other programs on a busy
/// machine do not count.
class Stopwatch {
 public:
  explicit Stopwatch(double& total) : total_(total) {}
  ~Stopwatch() { total_ += Now() - start_; }
  Stopwatch(const Stopwatch&) = delete;
  Stopwatch& operator=(const Stopwatch&) = delete;

 private:
  static double Now() {
    timespec time;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec + time.tv_nsec * 1e-9;
  }

  double& total_;
  double start_ = Now();
};

}  // namespace autoplay
