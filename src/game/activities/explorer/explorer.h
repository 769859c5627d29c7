#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/minigame/cloud_game.h"

/// An animal or a relic asleep by the temple. Found, it wakes up, and the door answers.
class ExplorerTapAction : public StandardCloudTapAction {
 public:
  void Describe(Fields& fields) override;
  void SetAnimation(Callback onComplete);

 protected:
  void InitAnimation() override {}
  void TapAction(Callback callback) override;

 private:
  Ref<UiSkeleton> uiSkeleton;
  std::string animationName = "action";
  Asset<AudioClip> audioClip;
  bool animateDoor = false;
  Ref<UiSkeleton> uiSkeletonDoor;
  std::string doorAnimationName = "action";
  int trackIndex = 0;  ///< Of the door. With one for each sleeper, their answers add up.
};

/// Its cloud pops as a whole, and shows each icon at its own size.
class ExplorerMiniGame : public MiniGameCloudTapLogicElement<ExplorerTapAction> {
 public:
  void Describe(Fields& fields) override;
  void LoadCloud() override;
  void HideCloud() override;

 private:
  Ref<Object> cloudTransform;
  Ref<Image> cloudImage;
  float cloudAnimationDuration = 0;  ///< Seconds.
};

/// The sound of the temple's door: once in a visit, and only in the runner's third step.
class ExplorerDoorSound : public Component {
 public:
  void Describe(Fields& fields) override;
  void PlayDoorOpenSound();

 protected:
  void OnStart() override { isClickedOnce = false; }

 private:
  Task<> PlayAfterDelay();

  Asset<AudioClip> clip;
  float delay = 0;  ///< Seconds.
  Ref<MiniGameLogic> miniGameLogic;
  bool isClickedOnce = false;
};

/// Follows one animation of a skeleton with a loop, so that what has woken does not stand frozen.
class LoopAfterAnimation : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnStart() override;

 private:
  Ref<UiSkeleton> uiSkeleton;
  std::string after;
  std::string loop;
};
