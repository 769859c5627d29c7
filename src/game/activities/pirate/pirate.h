/*
 * Declares the treasure's tap action, the game built on it and the pirate who reacts.
 */
#pragma once

#include "engine/ui/button.h"
#include "game/minigame/character_controllers.h"
#include "game/minigame/cloud_game.h"

/// A treasure on the beach. Found, it flies into the chest.
class PirateTapAction : public StandardCloudTapAction {
 public:
  void Describe(Fields& fields) override;

 protected:
  // Looked up here because TapAction destroys it.
  void InitAnimation() override { eventTrigger = object().Find<EventTrigger>(); }
  void TapAction(Callback callback) override;

 private:
  Ref<Image> shadow;
  Ref<Object> holder;  ///< Its place in the chest.
  Ref<EventTrigger> eventTrigger;
  AnimationUtility animationUtility{this};
  float height = 0;
  // Shared by the shadow's fade, the shrinking and the flight.
  float duration = 0;
  float arcPosT = 0;
  int resolution = 0;
  Asset<AudioClip> clicked;
};

// Adds nothing of its own; PoppingCloudGame works on PirateTapAction as its tap action.
class PirateMiniGame : public PoppingCloudGame<PirateTapAction> {};

class PirateCharacterAnimationController : public CharacterAnimationControllerParent {
 public:
  // A draw of 0 plays right, and any other plays bigFun.
  void RandomFunAnim() { SetAnimation(RandomInt(0, 2) == 0 ? right : bigFun); }

 protected:
  void OnEnable() override;
};
