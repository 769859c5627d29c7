/*
 * Turns layer names into sorting places, prepares the state of graphics that stand in the world,
 * and widens small touch areas.
 */
#include "engine/ui/graphic.h"

#include "engine/base/log.h"
#include "engine/scene/camera.h"

namespace engine {

LUMO_COMPONENT(TouchArea);

int Sorting::LayerNamed(std::string_view name) {
  const std::string lower = ToLower(name);
  return lower == "default" ? 1 : lower == "background" ? 0 : lower == "foreground" ? 2 : -1;
}

std::string Sorting::CheckLayer(const std::string& name) {
  return LayerNamed(name) < 0 ? "there is no sorting layer " + name : "";
}

bool WorldSorting::Settle(ViewState& state) const {
  state.sorting = {Sorting::LayerNamed(sortingLayer), sortingOrder};
  // Multiplied on the right, the scale acts on the graphic's own units before the object's
  // placement does.
  state.toWorld = state.toWorld * Affine::Of({0, 0}, 0, Vec2(kWorldHeight / kCanvasHeight));
  return true;
}

Rect TouchArea::HitRect(const Rect& rect) const {
  // Each axis widens alone: 40 by 200 with a minSize of 100 by 100 becomes 100 by 200.
  const Vec2 half = glm::max(rect.Size(), minSize) * 0.5f;
  return {rect.Centre() - half, rect.Centre() + half};
}

}  // namespace engine
