#pragma once

// Shortcuts on sprite views, objects, tweens, clips and lists.

#include "engine/ui/image.h"
#include "game/core/engine.h"

namespace TesselUtils {

namespace CustomSpriteExtension {

class SpriteExtension {
 public:
  /// Loads at once. A path without a sprite leaves the view empty.
  static void LoadAsyncAssets(SpriteView& spriteRenderer, const std::string& name) {
    spriteRenderer.sprite = TryLoad<Sprite>(name);
  }
  /// In world units.
  static Vec2 GetSize(const SpriteView& spriteRenderer) {
    return spriteRenderer.WorldBounds().Size();
  }
  static float GetWidth(const SpriteView& spriteRenderer) { return GetSize(spriteRenderer).x; }
  static float GetHeight(const SpriteView& spriteRenderer) { return GetSize(spriteRenderer).y; }
};

}  // namespace CustomSpriteExtension

namespace CustomSceneObjectExtension {

/// `recursively` takes in all that is below the object, active or not.
class SceneObjectExtension {
 public:
  static void SetImageColor(Object& obj, Color color, bool recursively = false);
  static void SetSpriteColor(Object& obj, Color color, bool recursively = false);
  static void SetUiSkeletonColor(Object& obj, Color color, bool recursively = false);
  /// Skeletons outside a canvas keep theirs.
  static void SetColor(Object& obj, Color color, bool recursively = false);

  static void SetImageOpacity(Object& obj, float opacity, bool recursively = false);
  static void SetSpriteOpacity(Object& obj, float opacity, bool recursively = false);
  static void SetUiSkeletonOpacity(Object& obj, float opacity, bool recursively = false);
  static void SetSkeletonOpacity(Object& obj, float opacity, bool recursively = false);
  static void SetOpacity(Object& obj, float opacity, bool recursively = false);

  /// These sort what stands in the world. An unknown layer changes nothing.
  static bool IsSortingLayerValid(const std::string& layerName);
  static void SetSortingLayer(Object& obj, const std::string& layerName, bool recursively = false);
  static void SetOrderInLayer(Object& obj, int zOrder, bool recursively = false);
  static void SetSortingLayerAndOrderInLayer(Object& obj, const std::string& layerName, int zOrder,
                                             bool recursively = false);

  static float GetScaleX2D(const Object& obj) { return obj.scale.x; }
  static float GetScaleY2D(const Object& obj) { return obj.scale.y; }
  static void SetScaleX2D(Object& obj, float scale) { SetScale2D(obj, scale, obj.scale.y); }
  static void SetScaleY2D(Object& obj, float scale) { SetScale2D(obj, obj.scale.x, scale); }
  static void SetScale2D(Object& obj, float scaleX, float scaleY) {
    obj.scale = {scaleX, scaleY, 0};
  }
  static void SetScale2D(Object& obj, float scale) { SetScale2D(obj, scale, scale); }
  static void SetRotation2D(Object& obj, float rotation) { obj.SetWorldRotation(rotation); }
  static float GetRotation2D(const Object& obj) { return WrapDegrees(obj.WorldRotation()); }

  /// Only an object on a canvas has a size: on any other the setters do nothing, the getters give
  /// 0.
  static void SetSize2D(Object& obj, float width, float height);
  static void SetWidth2D(Object& obj, float width) { SetSize2D(obj, width, GetHeight2D(obj)); }
  static void SetHeight2D(Object& obj, float height) { SetSize2D(obj, GetWidth2D(obj), height); }
  static Vec2 GetSize2D(const Object& obj);
  static float GetWidth2D(const Object& obj) { return GetSize2D(obj).x; }
  static float GetHeight2D(const Object& obj) { return GetSize2D(obj).y; }

  static SpriteView* GetSpriteView(const Object& obj) { return obj.Find<SpriteView>(); }

  /// The position is in world units from the screen's lower left corner.
  static void SetToWorldPosition(Object& obj, Vec3 position);
  static void SetToWorldPosition(Object& obj, Vec2 position) {
    SetToWorldPosition(obj, Vec3(position, obj.WorldPosition().z));
  }
  static void SetToWorldPosition(Object& obj, float x, float y) {
    SetToWorldPosition(obj, Vec2(x, y));
  }
};

}  // namespace CustomSceneObjectExtension

namespace CustomTweenExtension {

/// Times are in seconds.
class TweenExtension {
 public:
  static void DoKill(const Object& obj) { KillTweens(obj); }
  static Tween DoMove2D(Object& obj, Vec2 position, bool isLocalPosition, float duration, Ease ease,
                        float startDelay = 0);
  static Tween DoRotate2D(Object& obj, float rotation, bool isLocalRotation, float duration,
                          Ease ease, float startDelay = 0);
  static Tween DoScale2D(Object& obj, float scale, float duration, Ease ease, float startDelay = 0);
  /// Takes on the scale, turn and place of `transform`, and gives the move.
  static Tween DoTransform2D(Object& obj, const Object& transform, float duration, bool isLocalMove,
                             bool isLocalRotation, Ease ease, float startDelay = 0);
};

/// How many seconds a move between two places of the world should take.
class AnimationDuration {
 public:
  static float GetDefault(Vec3 pos1, Vec3 pos2);
  static float GetDefault(const Object& item1, const Object& item2) {
    return GetDefault(item1.WorldPosition(), item2.WorldPosition());
  }
};

}  // namespace CustomTweenExtension

namespace CustomAudioAssetExtension {

class AudioAssetExtension {
 public:
  /// Loads at once. None when there is no such clip.
  static Asset<AudioClip> LoadAsyncAssets(const Asset<AudioClip>& /*clip*/,
                                          const std::string& name) {
    return TryLoad<AudioClip>(name);
  }
};

}  // namespace CustomAudioAssetExtension

namespace CustomListExtension {

class ListExtension {
 public:
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& list) {
    return list;
  }

  /// Each swap draws from the whole list, so not all orders are equally likely.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = count - 1; i >= 1; --i) {
      std::iter_swap(list.begin() + i, list.begin() + RandomInt(0, count));
    }
  }
};

}  // namespace CustomListExtension

/// Lets a button of a scene open an address.
class OpenUrl : public Component {
 public:
  void Describe(Fields& fields) override;
  void OnUrlButtonPressed(const std::string& url);
};

}  // namespace TesselUtils
