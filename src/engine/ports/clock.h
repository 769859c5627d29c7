#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds from some moment; never goes back.
  virtual double Seconds() const = 0;
  /// The device's calendar clock, which its owner may set.
  virtual std::int64_t UnixMilliseconds() const = 0;
};

/// A clock that moves only when told to.
class SimulatedClock : public Clock {
 public:
  void Advance(double seconds) { seconds_ += seconds; }
  void SetUnixSeconds(std::int64_t now) { unixAtZero_ = now * 1000 - Elapsed(); }

  double Seconds() const override { return seconds_; }
  std::int64_t UnixMilliseconds() const override { return unixAtZero_ + Elapsed(); }

 private:
  std::int64_t Elapsed() const { return static_cast<std::int64_t>(seconds_ * 1000); }

  double seconds_ = 0;
  std::int64_t unixAtZero_ = 1'780'000'000'000;  // The end of May 2026.
};

}  // namespace engine
