#pragma once

#include "game/minigame/skeletal_controllers.h"
#include "game/puzzle/tweening_element.h"

/// What the boy and the girl have in common.
class HeroController : public TapableSkeletalAnimationController {
 public:
  void Describe(Fields& fields) override;

  /// Plays `name` once, and then `idleName` in a loop on track 0.
  std::shared_ptr<TrackEntry> SetAnimation(const std::string& name, int trackIndex,
                                           const std::string& idleName);
  /// The same for a scene to call: on track 0, and back to the usual idle.
  void Perform(const std::string& name) { SetAnimation(name, 0, idle); }
};

class SuperheroAnimationController : public HeroController {};
class SuperheroGirlAnimationController : public HeroController {};

/// The cat is too frightened to play until it has been brought down from its tree.
class SuperheroCatAnimationController : public TapableSkeletalAnimationController {
 public:
  void Describe(Fields& fields) override;
  void Fly();

 protected:
  void OnEnable() override { canTap = false; }

 private:
  std::string newIdle;
  std::string fly;
  TweeningElement tweeningElement;
};
