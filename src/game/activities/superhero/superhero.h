#pragma once

#include "game/activities/superhero/heroes.h"
#include "game/minigame/acted_tap_action.h"

/// A trouble in the town square, which the hero puts right.
class SuperheroTapAction : public ActedTapAction<SuperheroAnimationController> {
 protected:
  void TapAction(Callback callback) override;

 private:
  CancellationSource tokenSource;  ///< Cancelled once the answer has called back.
};

struct SkeletalAnimationStruct {
  void Describe(Fields& fields) {
    fields("uiSkeleton", uiSkeleton)("animationName", animationName);
  }

  Ref<UiSkeleton> uiSkeleton;
  std::string animationName;
};

/// It must be a live object of the scene: the original starts the sound of the burst hydrant and
/// takes the scene's calls, while the runner's copy plays the game.
class SuperheroMiniGame : public PoppingCloudGame<SuperheroTapAction> {
 public:
  void Describe(Fields& fields) override;
  void SetAnimation(int index);
  void WaterFixed();

 protected:
  void OnEnable() override;
  void OnDisable() override { WaterFixed(); }

 private:
  Asset<AudioClip> water;
  GameUtility::IAudioPlayer* audioPlayer = nullptr;  ///< Set in the one that started the water.
  int id = 0;                                        ///< The water's audio code.
  static inline Static<bool> waterStarted;
  std::vector<SkeletalAnimationStruct> animations;
};

/// Litter that jumps into its bin. A piece's START look is over the bin, and its END look is
/// inside, counted from `trashParent`.
class SuperheroTrash : public Component {
 public:
  void Describe(Fields& fields) override;
  void Activate() { StartRoutine(ThrowAll()); }

 private:
  Task<> ThrowAll();
  void DropIn(std::size_t piece);

  Ref<Object> trashParent;
  std::vector<TweeningElement> trash;
  TweeningElement cap;   ///< The lid rises,
  TweeningElement cap2;  ///< and comes down on the bin.
  std::vector<Ref<Object>> trashParticles;
  Ref<Object> capParticles;
};
