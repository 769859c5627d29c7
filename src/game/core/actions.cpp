/*
 * Animates objects and graphics through coroutines, and adds helpers for image files, scenes and
 * colliders. Most animations hand a small function to one of two shared loops, `StepObject` for
 * transforms and `StepColor` for colours, which own the timing and the check that the subject
 * still exists. Movement by speed has a loop of its own, since its duration isn't known
 * beforehand. Nothing here starts a routine except `ActionWrong`, which runs its turns on the host
 * it is given.
 */
#include "game/core/actions.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/app.h"
#include "engine/scene/camera.h"
#include "engine/services/files.h"
#include "engine/services/web_request.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/collider.h"
#include "game/core/scene_transition.h"

namespace TesselUtils {
namespace {

/// Puts a property of an object at a progress from 0 to 1.
using Stepper = std::function<void(float)>;

/// `begin` reads the start value, once the routine runs.
Task<> StepObject(Ref<Object> object, float seconds, std::function<Stepper(Object&)> begin) {
  // The parameters are held by value because callers return the task at once and their own locals
  // are gone while it runs.
  if (!object) co_return;
  const Stepper step = begin(*object);
  // For 0.1 s and frames of 0.04 s the steps are 0, 0.4, 0.8 and then 1. With a duration of 0 the
  // loop is skipped and the target is set at once, which also avoids dividing by 0.
  for (float elapsed = 0; elapsed < seconds;) {
    step(elapsed / seconds);
    elapsed += FrameTime();
    co_await EndOfFrame();
    // The steppers hold plain references into the object, so this check has to stand between each
    // wait and the next step.
    if (!object) co_return;
  }
  step(1);
}

/// `target` gives the end colour for the start colour.
Task<> StepColor(Ref<Graphic> graphic, float duration, std::function<Color(Color)> target) {
  if (!graphic) co_return;
  const Color start = graphic->color;
  const Color end = target(start);
  for (float time = 0; time < duration; time += FrameTime()) {
    graphic->color = start + (end - start) * (time / duration);
    co_await NextFrame();
    if (!graphic) co_return;
  }
  graphic->color = end;
}

Task<> Tint(Ref<Graphic> graphic, Color end, float duration) {
  return StepColor(graphic, duration, [end](Color) { return end; });
}

Task<> Fade(Ref<Graphic> graphic, float opacity, float duration) {
  // Only the alpha differs between start and end, so the tint that the graphic has when the
  // routine begins is kept.
  return StepColor(graphic, duration,
                   [opacity](Color start) { return Color(Vec3(start), opacity); });
}

// A null object gives a null view, for which `StepColor` ends at once.
Ref<SpriteView> SpriteViewOf(const Ref<Object>& object) {
  return object ? &object->Get<SpriteView>() : nullptr;
}

glm::quat TurnAboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

float DegreesAboutZ(const glm::quat& turn) { return glm::degrees(glm::roll(glm::normalize(turn))); }

Task<> Turn(Ref<Object> turned, glm::quat end, float endDegrees, float seconds) {
  return StepObject(turned, seconds, [=](Object& object) -> Stepper {
    glm::quat start = TurnAboutZ(object.rotation);
    // A quaternion and its negative are the same rotation. From 0 to 270 degrees the dot product
    // is about -0.71, so the start is negated and the object turns back through -45 towards -90.
    if (glm::dot(start, end) < 0) start = -start;  // The shorter way.
    return [=, &object](float t) {
      // The angle read from a quaternion lies within -180 to 180, so the last step writes the
      // requested number itself: 270 stays 270 and doesn't become -90.
      object.rotation = t < 1 ? DegreesAboutZ(start * (1 - t) + end * t) : endDegrees;
    };
  });
}

}  // namespace

Task<> Actions::MoveOverSeconds(Ref<Object> objectToMove, Vec3 end, float seconds) {
  return StepObject(objectToMove, seconds, [end](Object& object) -> Stepper {
    return [&object, start = object.WorldPosition(), end](float t) {
      object.SetWorldPosition(glm::mix(start, end, t));
    };
  });
}

Task<> Actions::MoveOverSecondsByUiRect(Ref<Object> objectToMove, Vec3 end, float seconds) {
  return StepObject(objectToMove, seconds, [end](Object& object) -> Stepper {
    return [&place = object.anchoredPosition, start = object.anchoredPosition, end](float t) {
      // Only x and y move; the z of `end` is ignored.
      place = Vec3(Vec2(glm::mix(start, end, t)), place.z);
    };
  });
}

Task<> Actions::MoveOverSpeed(Ref<Object> objectToMove, Vec3 end, float speed) {
  constexpr float kSamePlace = 1e-5f;
  while (objectToMove) {
    const Vec3 position = objectToMove->WorldPosition();
    const float distance = glm::distance(position, end);
    // Ends the routine on arrival and keeps the division below away from 0. `speed` must be above
    // 0 for the object to arrive by itself.
    if (distance < kSamePlace) break;
    // At speed 2, a frame of 0.05 s covers 0.1 units, which is a share of 0.2 when 0.5 units are
    // left. The cap of 1 keeps a long frame from overshooting.
    const float share = std::min(speed * FrameTime() / distance, 1.0f);
    objectToMove->SetWorldPosition(glm::mix(position, end, share));
    co_await EndOfFrame();
  }
}

Task<> Actions::ScaleOverSeconds(Ref<Object> objectToScale, Vec3 scaleTo, float seconds) {
  return StepObject(objectToScale, seconds, [scaleTo](Object& object) -> Stepper {
    return [&object, start = object.scale, scaleTo](float t) {
      object.scale = glm::mix(start, scaleTo, t);
    };
  });
}

Task<> Actions::RotateOverSeconds(Ref<Object> objectToRotate, float z, float seconds) {
  return Turn(objectToRotate, TurnAboutZ(z), z, seconds);
}

Task<> Actions::RotateOverSeconds(Ref<Object> objectToRotate, const glm::quat& rotateTo,
                                  float seconds) {
  // `rotateTo` is copied before this returns, so the caller may pass a temporary.
  return Turn(objectToRotate, rotateTo, DegreesAboutZ(rotateTo), seconds);
}

Task<> Actions::ChangeColorOverTime(Ref<Image> image, Color end, float duration) {
  return Tint(image, end, duration);
}

Task<> Actions::ChangeColorOverTime(Ref<Object> object, Color end, float duration) {
  return Tint(SpriteViewOf(object), end, duration);
}

Task<> Actions::FadeOverTime(Ref<Image> image, float opacity, float duration) {
  return Fade(image, opacity, duration);
}

Task<> Actions::FadeOverTime(Ref<Object> image, float opacity, float duration) {
  return Fade(SpriteViewOf(image), opacity, duration);
}

Task<> Actions::FadeOverTime(Ref<SpriteView> sprite, float opacity, float duration) {
  return Fade(sprite, opacity, duration);
}

Task<> Actions::ActionWrong(Ref<Component> host, Ref<Object> obj) {
  struct Swing {
    float degrees;
    float seconds;
  };
  // The angles are absolute, so the object ends at 0 whatever its turn was before. 15 degrees in
  // 0.1 s and 30 in 0.2 s are the same pace.
  static constexpr Swing kSwings[] = {{15, 0.1f}, {-15, 0.2f}, {15, 0.2f}, {0, 0.1f}};
  if (!obj) co_await NextFrame();
  for (const Swing& swing : kSwings) {
    host->StartRoutine(RotateOverSeconds(obj, swing.degrees, swing.seconds));
    co_await Seconds(swing.seconds);
  }
}

Task<std::optional<FileTexture>> Actions::LoadPNG(std::string filePath, Vec2 largestPixels) {
  const WebRequest request =
      co_await WebRequest::GetIntoTexture("file://" + filePath, largestPixels);
  if (request.HttpError()) co_return std::nullopt;

  // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, so the whole path is the name.
  // The name ends at the first dot: "pets/cat.big.png" gives "cat".
  const std::string fileName = filePath.substr(filePath.rfind('/') + 1);
  FileTexture loaded{fileName.substr(0, fileName.find('.')), request.GetTexture()};
  // Must be read before the blank texture is put in below, after which the pointer no longer tells
  // the two cases apart.
  loaded.decoded = loaded.texture != nullptr;
  loaded.refused = request.Refused();
  if (!loaded.decoded) {
    loaded.texture = TheDevice().screen.MakeTexture({2, 2, std::vector<std::uint8_t>(2 * 2 * 4)});
  }
  co_return loaded;
}

float Actions::AnimationTime(const Animator& animator, const std::string& animationName) {
  return animator.ClipLength(animationName);
}

void Actions::LoadScene(const std::string& nameOfScene) {
  TesselUtils::SceneTransition::_instance().LoadScene(nameOfScene);
}

Vec2 Actions::getScreenSizeInPoints(float percentage) {
  return ScreenToWorld(ScreenPixels() * percentage);
}

bool Actions::IsObjectInCollider(const Object& obj, const Object& colliderObject) {
  const std::vector<Collider*> found = CollidersAt(obj.WorldPosition());
  // Only the front of the list counts, so a collider further back gives false although it was
  // found at the point.
  return !found.empty() && found.front() == colliderObject.Find<Collider>();
}

}  // namespace TesselUtils
