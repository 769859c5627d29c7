#pragma once

#include <glm/fwd.hpp>
#include <optional>

#include "engine/ports/screen.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

namespace engine {
class Animator;
}

namespace TesselUtils {

/// A texture made from an image file.
struct FileTexture {
  std::string name;
  std::shared_ptr<Texture> texture;
  /// When false the texture is a blank 2 by 2.
  bool decoded = false;
  /// The screen's decoder refused the file: it is no image, is damaged, or is too large or costly
  /// to show.
  bool refused = false;
};

/// Small animations that step one property evenly, frame by frame, and end exactly on the target.
/// The caller runs each on a component of its choice. One whose subject is destroyed just ends.
class Actions {
 public:
  static Task<> MoveOverSeconds(Ref<Object> objectToMove, Vec3 end, float seconds);
  static Task<> MoveOverSecondsByUiRect(Ref<Object> objectToMove, Vec3 end, float seconds);
  /// `speed` is in world units a second.
  static Task<> MoveOverSpeed(Ref<Object> objectToMove, Vec3 end, float speed);
  static Task<> ScaleOverSeconds(Ref<Object> objectToScale, Vec3 scaleTo, float seconds);
  static Task<> RotateOverSeconds(Ref<Object> objectToRotate, float z, float seconds);
  /// Space is flat, so only the turn about z is kept.
  static Task<> RotateOverSeconds(Ref<Object> objectToRotate, const glm::quat& rotateTo,
                                  float seconds);

  /// The forms that take an object work on its sprite view.
  static Task<> ChangeColorOverTime(Ref<Image> image, Color end, float duration);
  static Task<> ChangeColorOverTime(Ref<Object> object, Color end, float duration);
  static Task<> FadeOverTime(Ref<Image> image, float opacity, float duration);
  static Task<> FadeOverTime(Ref<Object> image, float opacity, float duration);
  static Task<> FadeOverTime(Ref<SpriteView> sprite, float opacity, float duration);

  /// The wobble of a wrong answer, 0.6 s long. Its turns run on `host`.
  static Task<> ActionWrong(Ref<Component> host, Ref<Object> obj);

  /// None when there is no such file. The file may come from outside: it is decoded on another
  /// thread, within the bounds of its decoder, to fit within `largestPixels`, so no frame waits for
  /// it.
  static Task<std::optional<FileTexture>> LoadPNG(std::string filePath, Vec2 largestPixels);
  /// In seconds; 0 when the animator has no such clip.
  static float AnimationTime(const Animator& animator, const std::string& animationName);
  static std::vector<Object*> ChildrenOfObject(const Object& obj) { return obj.Children(); }
  static std::vector<Object*> GetChildrenOfObject(const Object& obj) { return obj.Children(); }
  /// At once, unless a scene is being left.
  static void LoadScene(const std::string& nameOfScene);
  /// The world point at that share (0 to 1) of the screen's width and height.
  static Vec2 getScreenSizeInPoints(float percentage);
  static Vec2 ConvertV3ToV2(Vec3 position) { return {position.x, position.y}; }
  /// True when the first collider found at `obj` is that of `colliderObject`.
  static bool IsObjectInCollider(const Object& obj, const Object& colliderObject);
};

}  // namespace TesselUtils
