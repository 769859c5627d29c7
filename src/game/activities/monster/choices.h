#pragma once

#include "game/puzzle/animation_utility.h"

class MonsterMiniGame;
class MonsterSubLevel;

/// A button that chooses one part of an ice cream. Its children are images that start transparent.
class MonsterSubLevelElement : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Fades in, and takes clicks from then on.
  void Init(MonsterSubLevel& subLevel, float duration);
  void SendClickOnMe();
  void SetBlocked() { blocked = true; }
  void SetUnblocked() { blocked = false; }
  /// Where the hint hand points, if this is the wanted button.
  Object* GetTransformIfIdEqual(int wanted) const;
  void RightAnimation() { animationUtility.Blink(object(), 0.1f); }
  /// A shake always takes 0.3 s.
  void WrongAnimation(float angle, float duration);
  void HideElement(float duration);

 private:
  int id = 0;
  AnimationUtility animationUtility{this};
  bool blocked = true;
  Ref<MonsterSubLevel> _subLevel;
};

/// A row of buttons: the cones, the creams or the toppings.
class MonsterSubLevel : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Brings the buttons in, and wants the one with that id.
  void Init(MonsterMiniGame& miniGame, int id);
  void TryClickOnPart(int id, MonsterSubLevelElement& subLevelElement);
  bool isEqualId(int id) const { return id == current; }

  static inline StaticEvent<> ActionOnBadInteraction;

 private:
  void BlockAll();
  Task<> Appear();
  Task<> Leave();

  int current = 0;
  Ref<MonsterMiniGame> _miniGame;
  std::vector<Ref<MonsterSubLevelElement>> elements;
  float angle = 10;
  float wrongDuration = 0.3f;  ///< Seconds, of each button's appearance.
  int rightDelay = 300;        ///< Milliseconds from a right choice until the row fades.
  int hideDelay = 1000;        ///< Milliseconds from then until the next part.
  float hideDuration = 1;      ///< Seconds.
  Asset<AudioClip> wrong;
  Asset<AudioClip> right;
};
