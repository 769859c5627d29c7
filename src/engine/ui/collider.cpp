/*
 * Compares collider circles with a point in world units, going through all colliders of the scene
 * on each call.
 */
#include "engine/ui/collider.h"

#include <algorithm>

namespace engine {

LUMO_COMPONENT(Collider);

float Collider::WorldRadius() const {
  const Vec2 scale = glm::abs(object().WorldScale());
  // The larger axis decides, so a scale of (2, -3) and a radius of 100 give 300.
  return radius * std::max(scale.x, scale.y);
}

std::vector<Collider*> CollidersAt(Vec2 point, float radius) {
  std::vector<Collider*> colliders = FindAllInScene<Collider>();
  std::erase_if(colliders, [&](const Collider* each) {
    // Circles that merely touch do not count.
    return !each->Running() ||
           glm::distance(each->WorldCentre(), point) >= each->WorldRadius() + radius;
  });
  return colliders;
}

int OverlapCircle(Vec2 point, float radius, std::span<Collider*> found) {
  const std::vector<Collider*> all = CollidersAt(point, radius);
  const std::size_t count = std::min(all.size(), found.size());
  std::copy_n(all.begin(), count, found.begin());
  return static_cast<int>(count);
}

}  // namespace engine
