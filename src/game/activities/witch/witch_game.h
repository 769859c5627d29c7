#pragma once

#include <array>
#include <tuple>

#include "game/activities/witch/witch_actors.h"
#include "game/minigame/lane_game.h"

/// A bat with its ingredient.
class WitchTapAction : public LaneTapAction {
 public:
  /// Its lane, what to call when its trip is over, the bat and itself.
  using Choice = std::tuple<int, Callback, Ref<WitchBatAnimationController>, Ref<WitchTapAction>>;

  void Describe(Fields& fields) override;
  bool CheckTap() override;

  static inline StaticEvent<Choice> ActionTapHolderId;

 protected:
  void InitAnimation() override;
  void TapAction(Callback callback) override;

 private:
  Ref<WitchBatAnimationController> batAnimationController;
  Asset<AudioClip> tap;
};

/// A wrong bat shakes its head by its own animation.
class WitchTapHandler : public BaseTapHandler {
 public:
  void Describe(Fields& fields) override { fields("wrong", wrong); }
  bool Interaction(BaseTapAction& gameAction, Callback unblocking) override;

  static inline StaticEvent<> ActionOnInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;

 private:
  Ref<WitchBatAnimationController> witchBatAC;
  Asset<AudioClip> wrong;
};

/// Five brews. Turn c asks for ingredients 2c and 2c + 1, which make item c.
class WitchMiniGame : public LaneGame<WitchTapAction> {
 public:
  void Describe(Fields& fields) override;
  void Init() override;
  /// Does nothing until both ingredients are in the cauldron.
  void Next() override;
  void LoadCloud() override;
  Offer GetSomeActions() const { return OfferWith(2 * current, 2); }
  void SetChildren(const Offer& actions);
  /// Sends the bat `ac` of lane `index` to the cauldron. Without one, or once the brew is complete,
  /// plays move `stage` of all lanes that were not chosen.
  Task<> PlayTweenings(bool start, int stage, int index, Ref<WitchBatAnimationController> ac);
  void ActualHideCloud(WitchTapAction::Choice val) { Spawn(AddIngredient(std::move(val))); }
  Task<> HideAnimation();

  static inline StaticEvent<> actionNext;
  static inline StaticEvent<> actionFly;
  static inline StaticEvent<> actionRight;
  static inline StaticEvent<> actionCouldron;

 protected:
  void OnEnable() override;

 private:
  static constexpr int kTurns = 5;

  Task<> AddIngredient(WitchTapAction::Choice choice);
  void SendToCauldron(int lane, Ref<WitchBatAnimationController> bat);
  void OnDropped(int lane);

  Ref<Object> cloud;
  Ref<Image> left;
  Ref<Image> right;
  Ref<Image> result;
  std::vector<Asset<Sprite>> items;
  int partOfCurrent = 0;  ///< This turn's ingredients in the cauldron.
  int actualActionsLength = kTurns;
  std::array<int, 2> holderId{kNoLane, kNoLane};  ///< The lanes chosen in this turn.
  int delayAllBat = 0;                            ///< Milliseconds, after the lanes have moved.
  /// Milliseconds. It must outlast a bat's flight and drop, or the turn never ends.
  int delaySpecialBat = 0;
  Ref<WitchCauldronAnimationController> couldron;
  int increment = 0;  ///< Right taps in the whole game.
};
