#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
/// Space is flat: z is carried along and changes nothing that is drawn or hit.
using Vec3 = glm::vec3;
/// Red, green, blue and alpha from 0 to 1, not premultiplied.
using Color = glm::vec4;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

struct Rect {
  Vec2 min{0};
  Vec2 max{0};

  Vec2 Size() const { return max - min; }
  Vec2 Centre() const { return (min + max) * 0.5f; }
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  Rect Intersection(const Rect& other) const {
    return {glm::max(min, other.min), glm::min(max, other.max)};
  }
  bool operator==(const Rect&) const = default;
};

/// Takes the points of one plane into another: the images of the two axes and of the origin.
struct Affine {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin{0, 0};

  /// Scales, then turns counter-clockwise, then moves.
  static Affine Of(Vec2 position, float degrees, Vec2 scale);

  Vec2 operator*(Vec2 point) const { return x * point.x + y * point.y + origin; }
  Affine operator*(const Affine& inner) const {
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, *this * inner.origin};
  }
  /// False when the plane is squashed into a line or a point.
  bool Invertible() const;
  Affine Inverse() const;
  /// The smallest upright rect around the image of `rect`.
  Rect Bounds(const Rect& rect) const;
};

/// The same angle within [0, 360).
float WrapDegrees(float degrees);
/// The turn from one angle to the other by the shorter way, within [-180, 180].
float ShortestTurn(float from, float to);
/// One step of a critically damped spring towards `goal`; `velocity` carries over between steps.
Vec3 SmoothTowards(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float seconds);

}  // namespace engine
