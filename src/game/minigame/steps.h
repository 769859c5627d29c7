#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "game/minigame/mini_game_logic.h"
#include "game/puzzle/tweening_element.h"

// The steps that openings and closings are made of.

/// Just waits.
class DelayElement : public MiniGameLogicElementBase {
 public:
  void Describe(Fields& fields) override { fields("delayTime", delayTime, kChildsWait); }
  void Init() override { Spawn(CompleteAfterDelay()); }

 protected:
  Task<> CompleteAfterDelay();

  int delayTime = 0;  ///< Milliseconds.
};

/// Tweens its parts to their END looks.
class AnimationElement : public DelayElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override { Spawn(Play()); }
  std::vector<TweeningElement>& Parts() { return parts; }

 private:
  Task<> Play();

  std::vector<TweeningElement> parts;
};

/// Starts its clip after the delay, and does not wait for its end.
class SoundElement : public DelayElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override { Spawn(Play()); }

 private:
  Task<> Play();

  Asset<AudioClip> audioClip;
};

/// Calls what the scene has bound, then waits.
class EventElement : public DelayElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override;

 private:
  SceneEvent action;
};

class SkeletalAnimationElement : public DelayElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override { SetAnimation(); }

 private:
  void SetAnimation();
  void EndElement();

  Ref<UiSkeleton> uiSkeleton;
  std::string animation;
  /// The delay begins when the animation has played once.
  bool useCompleteTrack = false;
  int trackIndex = 0;
  bool loop = false;
  bool blocked = false;
};

/// On wide screens, changes where the first part of the `AnimationElement` beside it ends. That
/// step must be a live object of the scene, or this never runs.
class PositionChanger : public Component {
 public:
  void Describe(Fields& fields) override { fields("xPosition", xPosition); }

 protected:
  void OnStart() override;

 private:
  float xPosition = 0;
};

/// Wobbles an image for as long as it is more than half opaque.
class RotateWithObjects : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("uiObject", uiObject)("delay", delay, kChildsWatch);
  }
  Task<> CheckActiveSelfToRotate();

 private:
  Task<> Recursive();

  Ref<Image> uiObject;
  float delay = 0;  ///< Seconds.
};
