/*
 * Turns gestures into input events and plays the tablet's frames between them. `fingers_`
 * remembers where each finger is down, so moves and releases of a raised finger send nothing.
 */
#include "autoplay/hand.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame.h"

namespace autoplay {
namespace {

using Kind = engine::InputEvent::Kind;

constexpr double kTapSeconds = 0.05;

// The last pixel is size minus 1: on 1280 by 720, (1300, -5) becomes (1279, 0).
Vec2 OnTheGlass(Vec2 point) { return glm::clamp(point, Vec2(0), engine::ScreenPixels() - 1.f); }

}  // namespace

void Hand::Press(Vec2 point, int finger) {
  // A finger that is already down is lifted first, so presses and releases stay paired.
  Release(finger);
  fingers_.at(finger) = OnTheGlass(point);
  tablet_.input.Push({Kind::Press, *fingers_[finger], finger});
}

void Hand::Move(Vec2 point, int finger) {
  if (!fingers_.at(finger)) return;
  fingers_[finger] = OnTheGlass(point);
  tablet_.input.Push({Kind::Move, *fingers_[finger], finger});
}

void Hand::Release(int finger) {
  if (!fingers_.at(finger)) return;
  // Sent before the reset, as the event needs the last position.
  tablet_.input.Push({Kind::Release, *fingers_[finger], finger});
  fingers_[finger].reset();
}

void Hand::Slide(Vec2 to, double seconds, int finger) {
  const Vec2 from = fingers_.at(finger).value_or(to);
  // At least one frame, so that even a slide of 0 seconds arrives; 0.1 s at 60 frames a second
  // takes 6. The last step lands on `to`.
  const long frames = std::max(1L, std::lround(seconds / tablet_.FrameSeconds()));
  for (long frame = 1; frame <= frames; ++frame) {
    Move(glm::mix(from, to, static_cast<float>(frame) / frames), finger);
    tablet_.Step();
  }
}

void Hand::Tap(Vec2 point) {
  Press(point);
  tablet_.Wait(kTapSeconds);
  Release();
  tablet_.Step();
}

void Hand::Drag(Vec2 from, Vec2 to, double seconds, double restSeconds) {
  Press(from);
  // Gives the press a frame of its own before the finger moves.
  tablet_.Step();
  Slide(to, seconds);
  if (restSeconds > 0) tablet_.Wait(restSeconds);
  Release();
  tablet_.Step();
}

void Hand::Back() {
  tablet_.input.Push({Kind::BackKey});
  tablet_.Step();
}

void Hand::Background(double seconds) {
  tablet_.input.Push({Kind::Background});
  tablet_.Wait(seconds);
  tablet_.input.Push({Kind::Foreground});
  tablet_.Step();
}

}  // namespace autoplay
