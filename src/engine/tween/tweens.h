#pragma once

#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

/// Tweens a number or a vector that lives inside `target`.
template <class Value>
Tween TweenValue(Entity& target, Value& value, std::type_identity_t<Value> end, float seconds) {
  return {target, seconds, [&value, end]() -> Tween::Apply {
            return [&value, start = value, end](float t) { value = start * (1 - t) + end * t; };
          }};
}

Tween TweenAnchoredPosition(Object& object, Vec3 end, float seconds);
/// These three leave the other axes free for other tweens.
Tween TweenAnchoredPosition(Object& object, Vec2 end, float seconds);
Tween TweenAnchoredX(Object& object, float end, float seconds);
Tween TweenAnchoredY(Object& object, float end, float seconds);
Tween TweenLocalPosition(Object& object, Vec3 end, float seconds);
Tween TweenWorldPosition(Object& object, Vec3 end, float seconds);
/// Adds to whatever else moves the object meanwhile.
Tween TweenWorldPositionBy(Object& object, Vec3 offset, float seconds);
/// At even speed along a Catmull-Rom spline from its local position through `points`, sampled
/// `resolution` times between each two.
Tween TweenLocalPath(Object& object, std::vector<Vec3> points, int resolution, float seconds);

/// Both turn the shorter way, to an angle in degrees.
Tween TweenRotation(Object& object, float end, float seconds);
Tween TweenWorldRotation(Object& object, float end, float seconds);

Tween TweenScale(Object& object, Vec3 end, float seconds);
Tween TweenScale(Object& object, float end, float seconds);
/// Of `sizeDelta`.
Tween TweenSize(Object& object, Vec2 end, float seconds);

Tween TweenColor(Graphic& graphic, Color end, float seconds);
Tween TweenAlpha(Graphic& graphic, float end, float seconds);
Tween TweenAlpha(CanvasGroup& group, float end, float seconds);

}  // namespace engine
