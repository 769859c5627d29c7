#pragma once

#include "engine/skeleton/ui_skeleton.h"
#include "game/core/engine.h"

/// A character's reactions. Each plays once on track 0 and returns to the idle loop; after
/// `awaitTime` without one, the character plays its wait animation. Its taps need a `SoundClips`
/// and an audio source on the same object.
class ReactingCharacter : public Component {
 public:
  void Describe(Fields& fields) override;

  virtual void TapAnimation() = 0;
  void SetBlock() { canTap = false; }
  void SetUnblock() { canTap = true; }

 protected:
  void OnCreate() override;
  void OnDisable() override { tokenSource.Cancel(); }

  /// `callback` is for a one-shot on track 0, and runs when that ends, finished or not.
  std::shared_ptr<TrackEntry> SetAnimation(const std::string& name, bool loop = false,
                                           int trackIndex = 0, Callback callback = {});
  virtual void Right() { SetAnimation(right); }
  virtual void Fun() { SetAnimation(fun); }
  void BigFun() { SetAnimation(bigFun); }
  void Wait() { SetAnimation(wait); }
  void Wrong() { SetAnimation(wrong); }
  void Idle() { SetAnimation(idle); }
  void Tap() { SetAnimation(tap); }
  /// Plays tap animation and clip number `index`, from 0, and refuses taps until that ends.
  void PlayTap(int index);

  Ref<UiSkeleton> uiSkeleton;
  float awaitTime = 14;            ///< Seconds.
  CancellationSource tokenSource;  ///< Renewed by each animation, which so disarms the one before.
  bool canTap = true;
  std::string idle = "idle";
  std::string wait = "wait1";
  std::string tap = "tap1";
  std::string right = "right1";
  std::string fun = "fun1";
  std::string bigFun = "fun2";
  std::string wrong = "wrong1";

 private:
  Task<> WaitTimer(CancellationToken token);
};

/// Answers taps with four animations in turn.
class CharacterAnimationControllerParent : public ReactingCharacter {
 public:
  enum class CharacterEnum { Others, SuperHero };
  friend constexpr std::string_view EnumNames(CharacterEnum) { return "Others SuperHero"; }

  void Describe(Fields& fields) override;
  void TapAnimation() override;

 private:
  int tapCounter = 0;
  CharacterEnum character = CharacterEnum::Others;
};

/// A character with a fun that no tap interrupts.
class RejoicingCharacter : public CharacterAnimationControllerParent {
 public:
  void TapAnimation() override;
  /// Takes taps again as soon as no fun is playing.
  void SpecialUnblock() { StartRoutine(UnblockAfterFun()); }

 protected:
  void Rejoice();

 private:
  Task<> UnblockAfterFun();

  bool funStarted = false;
};

/// Answers every tap with the first tap animation.
class FairyAnimationControllerParent : public ReactingCharacter {
 public:
  void TapAnimation() override {
    if (canTap) PlayTap(0);
  }
};
