#pragma once

#include "engine/scene/fields.h"

namespace engine {

/// The view is orthographic, centred on the origin, y up, and this many world units high.
inline constexpr float kWorldHeight = 10;
/// The height of the usual canvas, in its own units.
inline constexpr float kCanvasHeight = 1080;

/// Screen points are pixels from the lower left corner.
Vec2 ScreenToWorld(Vec2 pixels);
Vec2 WorldToScreen(Vec2 point);

/// Marks the scene's main camera, which carries the audio listener.
class Camera : public Component {
 public:
  /// None in a scene without one.
  static Camera* Main() { return FindInScene<Camera>(); }

  Vec2 ScreenToWorldPoint(Vec2 pixels) const { return ScreenToWorld(pixels); }
};

}  // namespace engine
