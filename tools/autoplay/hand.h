#pragma once

#include <array>
#include <optional>

#include "autoplay/sight.h"
#include "autoplay/tablet.h"

namespace autoplay {

/// All that the test player can do to the app. Each gesture plays the frames that it takes, and no
/// finger leaves the screen's area.
class Hand {
 public:
  static constexpr int kFingers = 3;

  explicit Hand(Tablet& tablet) : tablet_(tablet) {}

  /// These three take no time.
  void Press(Vec2 point, int finger = 0);
  void Move(Vec2 point, int finger = 0);
  void Release(int finger = 0);

  /// Moves a finger that is down.
  void Slide(Vec2 to, double seconds, int finger = 0);
  void Tap(Vec2 point);
  /// Rests at the end for `restSeconds`; with none it is a fling.
  void Drag(Vec2 from, Vec2 to, double seconds, double restSeconds);
  void Back();
  void Background(double seconds);

  /// None while the finger is up.
  std::optional<Vec2> Position(int finger = 0) const { return fingers_.at(finger); }

 private:
  Tablet& tablet_;
  std::array<std::optional<Vec2>, kFingers> fingers_;
};

}  // namespace autoplay
