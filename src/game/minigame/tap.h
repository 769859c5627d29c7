#pragma once

#include "game/puzzle/animation_utility.h"

/// What a tappable object does when it is the right answer.
class BaseTapAction : public Component {
 public:
  virtual bool CheckTap() = 0;
  /// Calls `unblocking` when the action is over.
  virtual void Tap(Callback unblocking) = 0;
};

/// Judges and answers the taps of one object, from a child of that object.
class BaseTapHandler : public Component {
 public:
  /// True keeps the tap lock set until `unblocking` runs.
  virtual bool Interaction(BaseTapAction& gameAction, Callback unblocking) = 0;

 protected:
  /// Takes the object off the hints, and pauses them.
  static void RemoveTarget(BaseTapAction& gameAction);
  static void EndOfAction(const Callback& unblocking);
};

/// A right tap plays the action; a wrong one shakes the object.
class StandartTapHandler : public BaseTapHandler {
 public:
  void Describe(Fields& fields) override;
  bool Interaction(BaseTapAction& gameAction, Callback unblocking) override;

  static inline StaticEvent<> ActionOnInteraction;
  static inline StaticEvent<> ActionOnBadInteraction;

 private:
  TypeOfWrongAnswer answerType = TypeOfWrongAnswer::Slide;
  float animValue = 0;  ///< A distance or an angle.
  float duration = 0;
  int loops = 0;
  Asset<AudioClip> wrong;
  AnimationUtility animationUtility{this};
};

/// Lets one tap through at a time, in the whole scene.
class TapComponent : public Component {
 public:
  void Describe(Fields& fields) override;
  void Click();
  BaseTapHandler* GetBaseHandler() const { return handler.get(); }

  static inline Static<bool> blocked;

 protected:
  void OnCreate() override;
  void OnEnable() override { blocked = false; }

 private:
  Ref<BaseTapHandler> HandlerTemplate;
  /// Held strongly: it goes on answering after it was taken off its object.
  std::shared_ptr<BaseTapHandler> handler;
  Ref<BaseTapAction> myAction;
};
