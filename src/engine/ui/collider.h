#pragma once

#include <span>

#include "engine/scene/fields.h"

namespace engine {

/// A circle that takes presses for a draggable item and answers overlap questions.
class Collider : public Component {
 public:
  void Describe(Fields& fields) override { fields("radius", radius)("offset", offset); }

  Vec2 WorldCentre() const { return object().WorldMatrix() * offset; }
  float WorldRadius() const;

  /// Both in its object's units.
  float radius = 100;
  Vec2 offset{0};
};

/// The running colliders that come within `radius` of a world point, in tree order.
std::vector<Collider*> CollidersAt(Vec2 point, float radius = 0);
/// Fills `found` as far as it goes, and says how many it holds.
int OverlapCircle(Vec2 point, float radius, std::span<Collider*> found);

}  // namespace engine
