#pragma once

#include "game/activities/monster/choices.h"
#include "game/activities/monster/ice_cream.h"
#include "game/minigame/character_controllers.h"
#include "game/minigame/cloud_game.h"

/// The monster thinks of an ice cream, the child picks its three parts, and he eats it.
class MonsterMiniGame : public MiniGameCloudTapLogicElementBase {
 public:
  void Describe(Fields& fields) override;

  void Init() override { LoadLevel(); }
  void LoadCloud() override { Spawn(Wish()); }
  void HideCloud() override { Spawn(cloud.PopOut()); }
  void LoadLevel() { Spawn(Order()); }
  void NextLevel() { Spawn(Eat()); }
  /// Puts the part just chosen in his hand, and offers the next.
  void NextLevelPart();

  static inline StaticEvent<> actionPreLoadCloud;
  static inline StaticEvent<> actionNextPartOfIceCream;
  static inline StaticEvent<> actionNextIceCream;
  static inline StaticEvent<> actionStartNextLevelPart;
  static inline StaticEvent<> actionEndNextLevelPart;

 private:
  Task<> Order();
  Task<> Wish();
  Task<> Eat();
  /// Milliseconds for all of the cloud's parts to set off.
  int CloudTime() const;

  Ref<MonsterIceCreamAttachment> monsterIceCreamAttachment;
  int levels = 0;                               ///< Ice creams in a game.
  std::vector<Ref<MonsterSubLevel>> subLevels;  ///< Cones, creams, toppings.
  PoppingCloud cloud;
  Ref<Image> cloudImageCone;
  Ref<Image> cloudImageCream;
  Ref<Image> cloudImageTopping;
  int delayTimeBeforeCloud = 0;  ///< Milliseconds, like the three below.
  int delayAfterCloud = 0;
  int delayEating = 0;
  int delayHideIceCream = 0;
  int currentPart = 0;  ///< The next to choose.
  MonsterIceCreamAttachment::IceCream iceCream;
};

class MonsterCharacterAnimationController : public RejoicingCharacter {
 protected:
  void Fun() override { Rejoice(); }
  void OnEnable() override;
};
