#pragma once

#include "game/minigame/character_controllers.h"
#include "game/minigame/mini_game_logic.h"
#include "game/puzzle/animation_utility.h"
#include "game/puzzle/tweening_element.h"

class PrinceCharacterAnimationController : public CharacterAnimationControllerParent {
 public:
  void Describe(Fields& fields) override;

  void Jump() { SetAnimation(jump); }
  void DragonFly() { SetAnimation(dragon_fly); }
  void DragonGetOff() { SetAnimation(dragon_get_off); }
  void DragonGetOn() { SetAnimation(dragon_get_on); }
  void Final() { SetAnimation(fun); }
  void ShadowOff() { SetAnimation(shadow_off, false, 1); }
  void ShadowOn() { SetAnimation(shadow_on, false, 1); }

 protected:
  void OnEnable() override;

 private:
  std::string jump = "jump";
  std::string dragon_fly = "dragon_fly";
  std::string dragon_get_off = "dragon_get_off";
  std::string dragon_get_on = "dragon_get_on";
  std::string shadow_off = "shadow-";
  std::string shadow_on = "shadow+";
};

/// The prince jumps from platform to platform while the whole scene slides down.
class PrinceMiniGame : public MiniGameLogicElement {
 public:
  void Describe(Fields& fields) override;
  void Init() override;
  void NextLevel() { Spawn(JumpToNext()); }
  /// Ends the level when the climb is complete.
  void Callback();

  // For the closing sequence, which calls them on the original: the running copy is gone by then.
  void BlockPlatforms();
  /// Brings the scene and the prince back down to the princess.
  void FinalPreparing();

 protected:
  void OnEnable() override;

 private:
  Task<> JumpToNext();
  PrinceCharacterAnimationController& Prince();

  TweeningElement specialPart;  ///< There and back after each jump.
  Ref<Object> princeParentObject;
  std::vector<Ref<Object>> platforms;
  Vec3 offset{0};  ///< From a platform to where he lands.
  float height = 0;
  float duration = 0;
  Ease ease = Ease::Linear;
  float arcPosT = 0;
  Ref<Object> minigame;
  Ease backroundEase = Ease::Linear;
  int current = 0;  ///< Jumps made.
  AnimationUtility animationUtility{this};
  Ref<PrinceCharacterAnimationController> princeCharacterAnimationController;
  Vec2 start{0};  ///< Of `minigame`.
};
