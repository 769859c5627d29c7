/*
 * Converts points between pixels and world units by moving the origin between corner and centre,
 * scaling both axes by the screen's height.
 */
#include "engine/scene/camera.h"

#include "engine/base/frame.h"

namespace engine {

LUMO_COMPONENT(Camera);

Vec2 ScreenToWorld(Vec2 pixels) {
  const Vec2 screen = ScreenPixels();
  return (pixels - screen * 0.5f) * kWorldHeight / screen.y;
}

Vec2 WorldToScreen(Vec2 point) {
  const Vec2 screen = ScreenPixels();
  return point * screen.y / kWorldHeight + screen * 0.5f;
}

}  // namespace engine
