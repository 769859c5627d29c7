#pragma once

#include "engine/audio/audio_source.h"
#include "game/minigame/tap.h"
#include "game/puzzle/tweening_element.h"

/// Accepts a tap on the next platform of the climb.
class PrinceHandler : public BaseTapHandler {
 public:
  void Describe(Fields& fields) override { fields("wrong", wrong); }
  bool Interaction(BaseTapAction& gameAction, Callback unblocking) override;

  static inline StaticEvent<> ActionOnStartInteraction;
  static inline StaticEvent<> ActionBlock;
  static inline StaticEvent<> ActionOnEndInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;
  /// Names the platform that may be tapped next.
  static inline StaticEvent<int> CurrentId;

 private:
  Asset<AudioClip> wrong;
};

/// Moves its own object: once as it enters, and down and up again for a press.
class PrincePlatformAnimation : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("delayInitTime", delayInitTime, kChildsWait)("parts", parts);
  }
  void Play() { Spawn(Press()); }

 protected:
  void OnStart() override { Spawn(Enter()); }

 private:
  Task<> Enter();
  Task<> Press();

  int delayInitTime = 0;               ///< Milliseconds.
  std::vector<TweeningElement> parts;  ///< The entrance and the press.
  bool blocked = false;
};

class PrincePlatformTapAction : public BaseTapAction {
 public:
  void Describe(Fields& fields) override;
  /// Unlike the other tap actions, true REFUSES the tap.
  bool CheckTap() override { return blocked || _id != cur; }
  void Tap(Callback unblocking) override { Spawn(Press(std::move(unblocking))); }
  void SetBlocked() { blocked = true; }
  void SetUnblocked() { blocked = false; }
  void UpdateCurrentId(int i) { cur = i; }

 protected:
  void OnEnable() override;

 private:
  Task<> Press(Callback unblocking);

  /// A scene sets it where platforms show before the game listens, or a tap would waste the first.
  bool blocked = false;
  int delayBeforeAnimation = 0;  ///< Milliseconds.
  int delayAfterAnimation = 0;   ///< Milliseconds.
  int _id = 0;
  int cur = 0;
  Ref<PrincePlatformAnimation> animation;
};
