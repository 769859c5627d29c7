#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "game/core/engine.h"

/// Shrinks, tilts and tints a tile by its distance from the screen's middle, in world units.
class PackBoxAnimation : public Component {
 public:
  static constexpr float Eps = 0.01f;

  void Describe(Fields& fields) override;

  /// Holds the character, and tilts by the curve.
  Ref<Object> SkeletonParent;
  Ref<Image> Name;
  Ref<Image> Background;
  float Center = 0;
  /// How far each unit takes the name from `Centred` to `Distant`.
  float ColorDistance = 0.0025f;
  /// Degrees for each unit.
  float AngleSpeed = 0;
  /// What a canvas unit of the tile's height above the row counts in the tilt.
  float YAngleSpeed = 0;
  float skeletonSpeed = 0;
  /// The distance at which the tile has shrunk to nothing.
  float divider = 1;
  Color Centred = kWhite;
  Color Distant = kWhite;
  Curve curve;
  Ref<Object> NameRect;
  Ref<Object> skeletonChild;
  Ref<Object> scroll;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Object> BaseRect;
  Ref<Object> BackgroundRect;
};

/// The greeting of a tile's character.
class PackBlockAnimation : public Component {
 public:
  void Describe(Fields& fields) override;
  void GreetingsAnimation();
  /// The greeting's length in seconds.
  float IsItPlaying() const { return graphic->Duration(skeletalAnimation.at(0)); }

  Ref<UiSkeleton> graphic;
  /// The greeting, and what loops after it.
  std::vector<std::string> skeletalAnimation;
  /// May be none.
  Asset<AudioClip> greetingSound;

 private:
  void StepGreetingsComplete(TrackEntry& trackEntry);
};

/// Has the character in the middle greet the child, a second after the menu opens or the finger
/// lifts. It comes after `Scroll` on their object, which by then knows where it is snapping to.
class HiAnimationFixer : public Component, public DragEndHandler, public ReleaseHandler {
 public:
  void OnDragEnded(const PointerEvent&) override { GetComponenter(); }
  void OnPointerReleased(const PointerEvent& event) override;

 protected:
  void OnStart() override;

 private:
  void GetComponenter();
  Task<> PlayGreetAnimation();

  bool isClickable = false;
  Ref<PackBlockAnimation> packBlockAnimation;
};

/// A pack's entry in a plain list.
class PackListBox : public Component {
 public:
  void Describe(Fields& fields) override { fields("Name", Name); }

  Ref<Image> Name;

 protected:
  void OnEnable() override { Name->SetNativeSize(); }
};

/// Keeps skeletons switched off until they are asked for by their data.
class SkeletonsHolder : public Component {
 public:
  void Describe(Fields& fields) override { fields("UiSkeletons", UiSkeletons); }

  /// Both throw for data that it does not hold. The first switches the skeleton on.
  Object& GetSkeletonRect(const Asset<SkeletonData>& data);
  UiSkeleton& GetSkeleton(const Asset<SkeletonData>& data) const;
  virtual void Clean();

  std::vector<Ref<UiSkeleton>> UiSkeletons;

 protected:
  void OnCreate() override;
  void OnDestroy() override { Clean(); }

 private:
  std::map<Asset<SkeletonData>, Ref<Object>> SkeletonsDictionary;
  std::map<Asset<SkeletonData>, Ref<UiSkeleton>> UiSkeletonsDictionary;
};
