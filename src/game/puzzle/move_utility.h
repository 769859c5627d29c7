#pragma once

#include <glm/ext/quaternion_float.hpp>

#include "engine/scene/camera.h"
#include "game/core/engine.h"

/// Flights in the world, a step each frame. One lasts 3 / `speed` seconds, and gives true when it
/// has arrived, false when it was cancelled or its item destroyed.
namespace MoveUtility {

/// A token that is cancelled already ends the calling routine, as a cancelled wait does.
Task<bool> Move(Ref<Object> whom, Vec3 from, Vec3 to, CancellationToken token = CancellationToken(),
                float speed = 5, Curve curve = Curve());
/// At an even pace.
Task<bool> SimpleMove(Ref<Object> whom, Vec3 from, Vec3 to, float speed, CancellationToken token);
/// At the pace of `curve`, whose value at 1 need not be 1: the last step lands on `to`.
Task<bool> NotSimpleMove(Ref<Object> whom, Vec3 from, Vec3 to, float speed, Curve curve,
                         CancellationToken token);
/// To a goal that is asked for at every step. An empty curve gives an even pace.
Task<bool> Chase(Ref<Object> whom, Vec3 from, std::function<Vec3()> goal, float speed, Curve curve,
                 CancellationToken token);
/// Of each rotation, the turn about z counts.
Task<bool> Rotate(Ref<Object> whom, glm::quat from, glm::quat to,
                  CancellationToken token = CancellationToken(), float speed = 5);

}  // namespace MoveUtility

namespace CameraExtension {

float UnitsPerPixel(const Camera& cam);
inline float PixelsPerUnit(const Camera& cam) { return 1 / UnitsPerPixel(cam); }
inline float PixelSizeToUnitSize(const Camera& cam, float value) {
  return UnitsPerPixel(cam) * value;
}
inline float UnitSizeToPixelSize(const Camera& cam, float value) {
  return value / UnitsPerPixel(cam);
}

}  // namespace CameraExtension
