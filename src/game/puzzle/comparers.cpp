/*
 * Implements the two drop tests: one by the distance between two points, the other by the tagged
 * colliders found around the item.
 */
#include "game/puzzle/comparers.h"

#include <algorithm>

LUMO_COMPONENT(TagComponent);

bool DistanceComparer::Compare(Vec3 first, Vec3 second, float error) {
  // The two axis distances are added. With an error of 1, offsets of 0.6 and 0.3 pass, while 0.6
  // and 0.5 do not.
  return std::abs(first.x - second.x) + std::abs(first.y - second.y) < error;
}

std::span<Collider*> TagsComparer::HitsAround(Vec3 position, float error) {
  // The span looks into buf, so the next call overwrites it, and it holds at most 8 hits.
  return std::span(buf).first(OverlapCircle(Vec2(position), error, buf));
}

bool TagsComparer::CompareContinuous(Vec3, Vec3 second, float error) {
  return std::ranges::any_of(HitsAround(second, error), [this](const Collider* hit) {
    const auto* marker = hit->object().Find<TagComponent>();
    return marker && marker->TagsEqual(tag);
  });
}

bool TagsComparer::Compare(Vec3, Vec3 second, float error) {
  const auto hits = HitsAround(second, error);
  Log(std::to_string(hits.size()));
  const auto tagged = [](const Collider* hit) {
    return hit->object().Find<TagComponent>() != nullptr;
  };
  // Counts as near the start when at most one collider is around, or when none of them carries a
  // tag.
  return hits.size() <= 1 || std::ranges::none_of(hits, tagged);
}
