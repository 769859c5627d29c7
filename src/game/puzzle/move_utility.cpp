/*
 * Flies objects by coroutine. Fly counts the share of the way frame by frame, Chase turns it into
 * a position and Rotate into an angle, while the Move variants are a Chase with a fixed goal.
 */
#include "game/puzzle/move_utility.h"

#include <glm/gtc/quaternion.hpp>

namespace MoveUtility {
namespace {

// Speed is progress per second towards this value, whatever the distance: at speed 7 a flight
// takes 3 / 7, or about 0.43 seconds.
constexpr float kWholeWay = 3;

/// `place` gets the share of the way so far, and last of all exactly 1.
Task<bool> Fly(Ref<Object> whom, float speed, CancellationToken token,
               std::function<void(Object&, float)> place) {
  for (float i = 0; i <= kWholeWay; i += FrameTime() * speed) {
    co_await NextFrame();
    // Tested after each wait, as both can change between frames.
    if (token.Cancelled() || !whom) co_return false;
    place(*whom, i / kWholeWay);
  }
  // The steps seldom hit the whole way exactly, so the end is placed separately.
  place(*whom, 1);
  co_return true;
}

}  // namespace

Task<bool> Move(Ref<Object> whom, Vec3 from, Vec3 to, CancellationToken token, float speed,
                Curve curve) {
  if (token.Cancelled()) co_await NextFrame(token);
  if (curve.Empty()) co_return co_await SimpleMove(whom, from, to, speed, token);
  co_return co_await NotSimpleMove(whom, from, to, speed, curve, token);
}

Task<bool> SimpleMove(Ref<Object> whom, Vec3 from, Vec3 to, float speed, CancellationToken token) {
  return Chase(
      whom, from, [to] { return to; }, speed, Curve(), token);
}

Task<bool> NotSimpleMove(Ref<Object> whom, Vec3 from, Vec3 to, float speed, Curve curve,
                         CancellationToken token) {
  return Chase(
      whom, from, [to] { return to; }, speed, std::move(curve), token);
}

Task<bool> Chase(Ref<Object> whom, Vec3 from, std::function<Vec3()> goal, float speed, Curve curve,
                 CancellationToken token) {
  return Fly(whom, speed, token, [=](Object& item, float share) {
    const float way = curve.Empty() ? share : curve.Evaluate(share);
    // The goal is asked for on every step, so it may move. At share 1 the curve is left out, and
    // the item lands on the goal even if the curve does not end at 1.
    item.SetWorldPosition(share < 1 ? glm::mix(from, goal(), way) : goal());
  });
}

Task<bool> Rotate(Ref<Object> whom, glm::quat from, glm::quat to, CancellationToken token,
                  float speed) {
  // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
  // the shorter way.
  if (glm::dot(from, to) < 0) to = -to;
  return Fly(whom, speed, token, [=](Object& item, float share) {
    // The blend is normalized to be a rotation again, and only its roll, in degrees, is used.
    item.SetWorldRotation(glm::degrees(glm::roll(glm::normalize(from * (1 - share) + to * share))));
  });
}

}  // namespace MoveUtility

float CameraExtension::UnitsPerPixel(const Camera& cam) {
  // Measured between two neighbouring pixels in a row.
  return glm::distance(cam.ScreenToWorldPoint({0, 0}), cam.ScreenToWorldPoint({1, 0}));
}
