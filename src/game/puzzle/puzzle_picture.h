#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

/// Brings the finished picture to life.
class SkeletonHolder : public Component {
 public:
  void Describe(Fields& fields) override;
  void PlayAnimation();
  /// The length of the end animation, in seconds.
  float Delay() const { return skeleton && !action.empty() ? skeleton->Duration(action) : 0; }

 private:
  Ref<UiSkeleton> skeleton;  ///< Disabled until the end.
  std::string action;
  Ref<Image> characterImage;  ///< The still picture that is shown until then.
  Asset<AudioClip> clip;
};

/// Moves and widens one object of a puzzle scene on wide screens.
class PrincessPuzzle : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("shower", shower)("distanceToMove", distanceToMove)("additionalScale", additionalScale);
  }

 protected:
  void OnStart() override;

 private:
  Ref<Object> shower;
  float distanceToMove = 0;
  float additionalScale = 0;
};
