#pragma once

#include "game/minigame/skeletal_controllers.h"

/// The witch, who gains her broom, her hat and her boots with the first three brews.
class WitchAnimationController : public TapableSkeletalAnimationController {
 public:
  void Describe(Fields& fields) override;
  void Happy() { SetAnimation(happy); }
  void Unhappy() { SetAnimation(unhappy); }
  void Joy() { SetAnimation(joy); }
  void SpecialAnim() { Spawn(ReceiveBrew()); }

 protected:
  void OnEnable() override;

 private:
  Task<> ReceiveBrew();

  std::string joy = "idle";
  std::string appearBots = "fly";
  std::string appearBroom = "drop";
  std::string appearHat = "wrong";
  std::string happy = "happy";
  std::string unhappy = "unhappy";
  Asset<AudioClip> itemAppear;
  int current = 0;  ///< The brews so far.
};

/// A prop whose animations lead back to its idle loop.
class IdlingAnimationSetter : public SkeletalAnimationSetter {
 public:
  void Describe(Fields& fields) override;

 protected:
  void PlayThenIdle(const std::string& animationName);

 private:
  std::string idle = "idle";
};

class WitchBatAnimationController : public IdlingAnimationSetter {
 public:
  void Describe(Fields& fields) override;
  /// 0 with its ingredient, 1 without.
  void Show(int i);
  void SetAnimationWithIdleOnComplete(const std::string& animationName) {
    PlayThenIdle(animationName);
  }
  /// Gives the entry of the drop.
  std::shared_ptr<TrackEntry> SetAnimationDropWithCallbackAndFly();

  std::string fly = "fly";
  std::string drop = "drop";
  std::string wrong = "wrong";

 protected:
  void OnEnable() override;

 private:
  void Fly() { SetAnimationWithIdleOnComplete(fly); }
  void FetchIngredient();

  std::vector<SkeletonAttachmentHider::SlotAttachment> slotAttachments;
  Asset<AudioClip> audioDrop;
};

class WitchCauldronAnimationController : public IdlingAnimationSetter {
 public:
  void Describe(Fields& fields) override;
  void SetAnimationWithIdleOnComplete(int i) { PlayThenIdle(names.at(i)); }

 private:
  std::vector<std::string> names;  ///< The brew of each turn.
};

/// Shifts the bats sideways on a tablet's tall screen.
class BatsIpad : public Component {
 public:
  void Describe(Fields& fields) override { fields("batHolder", batHolder)("move", move); }

 protected:
  void OnStart() override;

 private:
  Ref<Object> batHolder;
  float move = 0;
};
