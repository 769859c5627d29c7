/*
 * Gives the engine elapsed seconds from a steady clock, which a change of the system's date cannot
 * move, and the date itself in milliseconds.
 */
#pragma once

#include <chrono>

#include "engine/ports/clock.h"

namespace desktop {

class SystemClock : public engine::Clock {
 public:
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  std::int64_t UnixMilliseconds() const override {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace desktop
