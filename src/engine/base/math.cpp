/*
 * Builds, inverts and bounds affine maps of the plane, and adds helpers for angles in degrees and
 * for spring motion.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine Affine::Of(Vec2 position, float degrees, Vec2 scale) {
  if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
  const float sine = std::sin(glm::radians(degrees));
  const float cosine = std::cos(glm::radians(degrees));
  return {Vec2(cosine, sine) * scale.x, Vec2(-sine, cosine) * scale.y, position};
}

bool Affine::Invertible() const { return std::abs(x.x * y.y - x.y * y.x) > 1e-16f; }

// Divides by the determinant, so Invertible() must hold first.
Affine Affine::Inverse() const {
  const float determinant = x.x * y.y - x.y * y.x;
  Affine inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant, {0, 0}};
  // The inverse's origin is still zero here, so the product applies only the linear part: scale 2
  // and origin 10 give -5.
  inverse.origin = -(inverse * origin);
  return inverse;
}

Rect Affine::Bounds(const Rect& rect) const {
  const Vec2 centre = *this * rect.Centre();
  const Vec2 half = glm::abs(rect.Size()) * 0.5f;
  // Absolute values find the furthest corner: a half size of (1, 1) turned by 45 degrees reaches
  // about 1.41 each way.
  const Vec2 reach = glm::abs(x) * half.x + glm::abs(y) * half.y;
  return {centre - reach, centre + reach};
}

float WrapDegrees(float degrees) {
  const float wrapped = degrees - 360 * std::floor(degrees / 360);
  // A tiny negative angle such as -1e-6 rounds to 360 exactly, which lies outside the range.
  return wrapped < 360 ? wrapped : 0;
}

// From 350 to 10, the difference of -340 becomes 20.
float ShortestTurn(float from, float to) { return std::remainder(to - from, 360.0f); }

Vec3 SmoothTowards(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float seconds) {
  // The exact solution for a goal that stands still, so that long frames stay stable.
  const float stiffness = 2 / std::max(smoothTime, 1e-4f);
  const float decay = std::exp(-stiffness * seconds);
  const Vec3 offset = current - goal;
  // Needs the old velocity, which the next line overwrites.
  const Vec3 slope = velocity + offset * stiffness;
  velocity = (velocity - slope * stiffness * seconds) * decay;
  return goal + (offset + slope * seconds) * decay;
}

}  // namespace engine
