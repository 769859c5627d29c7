/*
 * Changes the look, order, size and place of scene objects, and starts tweens on them. The look
 * and order setters go through Reached, which picks the components to change, so an object without
 * a fitting one is passed over silently. The tween helpers set ease and delay in one call and
 * return the Tween for further use.
 */
#include "game/core/extensions.h"

#include "engine/ports/phone.h"
#include "engine/services/services.h"
#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/canvas.h"
#include "game/core/screen_utils.h"

namespace TesselUtils {

namespace CustomSceneObjectExtension {
namespace {

// Gives an empty list, never a null entry, when the object has no such component, so callers can
// loop without a check.
template <class Kind>
std::vector<Kind*> Reached(const Object& obj, bool recursively) {
  if (recursively) return obj.FindAllInChildren<Kind>(true);
  if (Kind* own = obj.Find<Kind>()) return {own};
  return {};
}

// Replaces the alpha along with the rest, so a colour set after an opacity overrides it. SetAlpha
// leaves red, green and blue as they are.
template <class Kind>
void Tint(const Object& obj, Color color, bool recursively) {
  for (Kind* graphic : Reached<Kind>(obj, recursively)) graphic->color = color;
}

template <class Kind>
void SetAlpha(const Object& obj, float opacity, bool recursively) {
  for (Kind* graphic : Reached<Kind>(obj, recursively)) graphic->color.a = opacity;
}

}  // namespace

void SceneObjectExtension::SetImageColor(Object& obj, Color color, bool recursively) {
  Tint<Image>(obj, color, recursively);
}

void SceneObjectExtension::SetSpriteColor(Object& obj, Color color, bool recursively) {
  Tint<SpriteView>(obj, color, recursively);
}

void SceneObjectExtension::SetUiSkeletonColor(Object& obj, Color color, bool recursively) {
  Tint<UiSkeleton>(obj, color, recursively);
}

void SceneObjectExtension::SetColor(Object& obj, Color color, bool recursively) {
  SetImageColor(obj, color, recursively);
  SetSpriteColor(obj, color, recursively);
  SetUiSkeletonColor(obj, color, recursively);
}

void SceneObjectExtension::SetImageOpacity(Object& obj, float opacity, bool recursively) {
  SetAlpha<Image>(obj, opacity, recursively);
}

void SceneObjectExtension::SetSpriteOpacity(Object& obj, float opacity, bool recursively) {
  SetAlpha<SpriteView>(obj, opacity, recursively);
}

void SceneObjectExtension::SetUiSkeletonOpacity(Object& obj, float opacity, bool recursively) {
  SetAlpha<UiSkeleton>(obj, opacity, recursively);
}

void SceneObjectExtension::SetSkeletonOpacity(Object& obj, float opacity, bool recursively) {
  SetAlpha<SkeletonView>(obj, opacity, recursively);
}

void SceneObjectExtension::SetOpacity(Object& obj, float opacity, bool recursively) {
  SetImageOpacity(obj, opacity, recursively);
  SetSpriteOpacity(obj, opacity, recursively);
  SetUiSkeletonOpacity(obj, opacity, recursively);
  SetSkeletonOpacity(obj, opacity, recursively);
}

bool SceneObjectExtension::IsSortingLayerValid(const std::string& layerName) {
  return Sorting::LayerNamed(layerName) >= 0;
}

void SceneObjectExtension::SetSortingLayer(Object& obj, const std::string& layerName,
                                           bool recursively) {
  if (!IsSortingLayerValid(layerName)) return;
  for (auto* sorted : Reached<WorldSorting>(obj, recursively)) sorted->sortingLayer = layerName;
}

void SceneObjectExtension::SetOrderInLayer(Object& obj, int zOrder, bool recursively) {
  for (auto* sorted : Reached<WorldSorting>(obj, recursively)) sorted->sortingOrder = zOrder;
}

// The two steps are independent: an unknown layer name leaves the layer as it is, and the order is
// still set.
void SceneObjectExtension::SetSortingLayerAndOrderInLayer(Object& obj, const std::string& layerName,
                                                          int zOrder, bool recursively) {
  SetSortingLayer(obj, layerName, recursively);
  SetOrderInLayer(obj, zOrder, recursively);
}

void SceneObjectExtension::SetSize2D(Object& obj, float width, float height) {
  // Adds the gap between the wanted and the present size, because sizeDelta need not equal the
  // size itself. With a sizeDelta of -20, a width of 300 and 200 wanted, it becomes -20 + (200 -
  // 300) = -120.
  if (obj.FindInParents<Canvas>()) obj.sizeDelta += Vec2(width, height) - obj.Size();
}

Vec2 SceneObjectExtension::GetSize2D(const Object& obj) {
  return obj.FindInParents<Canvas>() ? obj.Size() : Vec2(0);
}

void SceneObjectExtension::SetToWorldPosition(Object& obj, Vec3 position) {
  // Moves the origin from the corner to the middle of the screen: on one of 10 by 20 units, (0, 0)
  // becomes (-5, -10). The z passes through unchanged.
  obj.SetWorldPosition(position - Vec3(ScreenUtils::ScreenSize() / 2.0f, 0));
}

}  // namespace CustomSceneObjectExtension

namespace CustomTweenExtension {

Tween TweenExtension::DoMove2D(Object& obj, Vec2 position, bool isLocalPosition, float duration,
                               Ease ease, float startDelay) {
  const auto move = isLocalPosition ? TweenLocalPosition : TweenWorldPosition;
  // The target has z 0, whatever depth the object is at.
  return move(obj, Vec3(position, 0), duration).SetEase(ease).SetDelay(startDelay);
}

Tween TweenExtension::DoRotate2D(Object& obj, float rotation, bool isLocalRotation, float duration,
                                 Ease ease, float startDelay) {
  const auto turn = isLocalRotation ? TweenRotation : TweenWorldRotation;
  return turn(obj, rotation, duration).SetEase(ease).SetDelay(startDelay);
}

Tween TweenExtension::DoScale2D(Object& obj, float scale, float duration, Ease ease,
                                float startDelay) {
  return TweenScale(obj, scale, duration).SetEase(ease).SetDelay(startDelay);
}

// Starts three tweens that run side by side with the same duration, ease and delay. The target's
// values are read once, here, so its later movements are not followed, and scale.x alone stands
// for its scale. Only the move is returned: whatever is done to that Tween leaves the scaling and
// turning alone, while DoKill takes the object itself.
Tween TweenExtension::DoTransform2D(Object& obj, const Object& transform, float duration,
                                    bool isLocalMove, bool isLocalRotation, Ease ease,
                                    float startDelay) {
  const float rotation = isLocalRotation ? transform.rotation : transform.WorldRotation();
  const Vec2 position = isLocalMove ? transform.LocalPosition() : transform.WorldPosition();
  DoScale2D(obj, transform.scale.x, duration, ease, startDelay);
  DoRotate2D(obj, rotation, isLocalRotation, duration, ease, startDelay);
  return DoMove2D(obj, position, isLocalMove, duration, ease, startDelay);
}

float AnimationDuration::GetDefault(Vec3 pos1, Vec3 pos2) {
  const float unitsPerSecond = ScreenUtils::ConstantValue(0.8f);
  return glm::clamp(glm::distance(Vec2(pos1), Vec2(pos2)) / unitsPerSecond, 0.3f, 1.8f);
}

}  // namespace CustomTweenExtension

LUMO_COMPONENT(OpenUrl);

void OpenUrl::Describe(Fields& fields) {
  // The operation is known by this string, which does not follow when the method is renamed.
  fields.Operation("OnUrlButtonPressed", this, &OpenUrl::OnUrlButtonPressed);
}

void OpenUrl::OnUrlButtonPressed(const std::string& url) { ThePhone().OpenUrl(url); }

}  // namespace TesselUtils
