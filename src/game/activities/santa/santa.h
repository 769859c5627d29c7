#pragma once

#include "game/minigame/lane_game.h"
#include "game/minigame/skeletal_controllers.h"

/// A present.
class SantaTapAction : public LaneTapAction {
 public:
  /// Its lane, and what to call when the delivery is over.
  using Delivery = std::pair<int, Callback>;

  void Describe(Fields& fields) override;
  bool Delivered() const { return blocked; }

  static inline StaticEvent<Delivery> ActionTapHolderId;

 protected:
  void InitAnimation() override {}
  void TapAction(Callback callback) override;

 private:
  Asset<AudioClip> audioClip1;
  Asset<AudioClip> audioClip2;
};

/// Santa flies from house to house, and offers three presents at each. Present k is for house k.
class SantaMiniGame : public LaneGame<SantaTapAction> {
 public:
  void Describe(Fields& fields) override;
  void HideCloud() override {}
  /// Flies to the next house.
  void LoadCloud() override;
  Offer GetSomeActions() const { return OfferWith(current, 1); }
  /// Moves the lanes into view or, with `start`, out of it. Lane `index` goes first, and delivers.
  void PlayTweenings(int delay, bool start, int index) { Spawn(MoveLanes(delay, start, index)); }
  void ActualHideCloud(SantaTapAction::Delivery val);

  static inline StaticEvent<> ActionNext;
  static inline StaticEvent<> ActionStay;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Arrive();
  Task<> MoveLanes(int delay, bool start, int index);
  Task<> CallAfterDelivery(Callback callback);

  int delayBeforeTweening = 0;  ///< Milliseconds from a right tap to the next house.
  TweeningElement SantaTweening;
  Ref<Object> houses;
  Ref<Object> background;
  float distance = 0;  ///< How far both move for each house.
  float duration = 0;  ///< Seconds.
  Asset<AudioClip> appear;
};

/// A house that wishes for one present, and rejoices when that is sent.
class SantaHouse : public Component {
 public:
  void Describe(Fields& fields) override { fields("present", present)("onSent", onSent); }

 protected:
  void OnEnable() override;

 private:
  void OnDelivery(SantaTapAction::Delivery);

  Ref<SantaTapAction> present;
  SceneEvent onSent;
  bool served = false;
};

class SantaCharacterAnimationController : public TapableSkeletalAnimationController {
 public:
  void Describe(Fields& fields) override;
  void Fly();
  void FlyIdle() { SetAnimation(fly_idle); }
  void Joy();
  void Wrong();
  void Tap();

 protected:
  void OnEnable() override;

 private:
  std::string fly;
  std::string joy;
  std::string fly_idle;
  std::string wrong;
  Asset<AudioClip> audioFly;
  Asset<AudioClip> audioJoy;
  Asset<AudioClip> audioTap;
};
