#pragma once

#include "engine/skeleton/particles.h"
#include "game/minigame/character_controllers.h"
#include "game/minigame/cloud_game.h"

/// A rock of the mine. Found, it jumps under the dwarf's pick, cracks frame by frame, and comes
/// back as a gem.
class DvarfTapAction : public StandardCloudTapAction {
 public:
  void Describe(Fields& fields) override;

 protected:
  void InitAnimation() override { image = object().Get<Image>(); }
  void TapAction(Callback callback) override { Spawn(Crack(std::move(callback))); }

 private:
  Task<> Crack(Callback callback);
  Tween MoveBy(Vec2 offset);

  Vec2 endPosition{0};                 ///< Of the move out, from where the rock lies.
  float durationOfTweenAnimation = 0;  ///< Seconds, of each move.
  int delayTime = 0;                   ///< Milliseconds, of each frame.
  std::vector<Asset<Sprite>> animationSprites;
  Ref<Particles> particleSystem;
  Ref<Image> image;
};

class DvarfMiniGame : public PoppingCloudGame<DvarfTapAction> {};

class DvarfCharacterAnimationController : public CharacterAnimationControllerParent {
 protected:
  void OnEnable() override;
};
