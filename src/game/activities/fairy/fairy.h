#pragma once

#include <array>

#include "engine/audio/audio_source.h"
#include "game/minigame/mini_game_logic.h"
#include "game/minigame/skeletal_controllers.h"
#include "game/minigame/tap.h"
#include "game/puzzle/tweening_element.h"

/// Three wilted flowers stand between four mushrooms. Each hit on a mushroom heals its neighbours.
class FairyMiniGame : public MiniGameLogicElement {
 public:
  struct Flower {
    void Describe(Fields& fields);
    /// Revives it, once, when it needs no more hits.
    void FlowerCuringAction();
    void SetIdle() const { uiSkeleton->Play(0, "idle", true); }

    int health = 0;  ///< Hits still needed. Its two neighbours can give four.
    Ref<UiSkeleton> uiSkeleton;
    /// Without an owner: the last flower goes on rising after the game is gone.
    static inline AnimationUtility _animationUtility{nullptr};
    std::string animationName;  ///< The wilting.
    bool blocked = false;       ///< Revived.
    Asset<AudioClip> flowerCuringSound;
  };

  void Describe(Fields& fields) override { fields("tweenings", tweenings)("flowers", flowers); }
  void Init() override;
  /// Both take a mushroom's index.
  void Cast(int index);
  void FlowerCuring(int index);

 protected:
  void OnDisable() override;

 private:
  std::vector<TweeningElement> tweenings;  ///< The spell's flight to each mushroom.
  static constexpr int Size = 3;
  std::vector<Flower> flowers;
  std::array<Flower, Size> flowersCopy;
};

/// One mushroom of the glade. Two spells break it.
class FairyTapAction : public BaseTapAction {
 public:
  void Describe(Fields& fields) override;
  bool CheckTap() override { return health > 0 && !blocked; }
  void Tap(Callback unblocking) override;
  void SetBlockState(bool val) { blocked = val; }

  static inline StaticEvent<bool> actionSetBlock;
  static inline StaticEvent<int> mushroomDamaged;
  static inline StaticEvent<int> mushroomPreDamaged;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int kFullHealth = 2;

  Task<> ReleaseSpell();
  Task<> TakeHit();
  void EndHit();

  Ref<UiSkeleton> uiSkeleton;
  std::string damaged = "action";
  std::string died = "action";
  Asset<AudioClip> mushroomDied;
  Ref<UiSkeleton> uiSkeletonFairy;
  /// Both play on track 1, where nothing else may: a spell that is cut short never hits.
  std::string fairyAnimationName = "action";
  std::string fairyIdleAnimationName;
  int health = kFullHealth;
  int index = 0;
  bool blocked = true;
  Ref<Object> target;  ///< For the hint hand.
  Callback _unblocking;
};

/// Refuses a dead or busy mushroom in silence.
class FairyTapHandler : public BaseTapHandler {
 public:
  void Describe(Fields& fields) override { fields("FairyTapController", FairyTapController); }
  bool Interaction(BaseTapAction& gameAction, Callback unblocking) override;

  static inline StaticEvent<> ActionOnInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;

 private:
  Ref<TapableSkeletalAnimationController> FairyTapController;
};

class FairyFlowerDiedSound : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("sadFlowerSound", sadFlowerSound)("delay", delay, kChildsWatch);
  }

 protected:
  void OnStart() override { StartRoutine(PlayAfterDelay()); }

 private:
  Task<> PlayAfterDelay();

  Asset<AudioClip> sadFlowerSound;
  float delay = 0;  ///< Seconds.
};
