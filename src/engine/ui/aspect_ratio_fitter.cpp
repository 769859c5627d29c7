/*
 * Resizes an object at layout to cover its parent in a fixed shape.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

namespace engine {

LUMO_COMPONENT(AspectRatioFitter);

void AspectRatioFitter::OnLayout() {
  Object& own = object();
  if (!own.Parent() || aspectRatio <= 0) return;
  const Vec2 room = own.Parent()->Size();
  // A parent of 200 by 100 and a ratio of 1 give 200 by 200.
  const float height = std::max(room.y, room.x / aspectRatio);
  own.sizeDelta += Vec2(height * aspectRatio, height) - own.Size();
}

}  // namespace engine
