/*
 * Takes the monster from wish to meal, once per ice cream. Order draws an ice cream, shows it in
 * the cloud and calls NextLevelPart, which each row calls again after a right choice. When the
 * last part is in place, Eat clears cloud and hand, then starts the next Order or ends the game.
 * Static events keep the monster's animations in step.
 */
#include "game/activities/monster/monster.h"

LUMO_COMPONENT(MonsterMiniGame);
LUMO_COMPONENT(MonsterCharacterAnimationController);

void MonsterMiniGame::Describe(Fields& fields) {
  fields("monsterIceCreamAttachment", monsterIceCreamAttachment);
  fields("levels", levels)("subLevels", subLevels);
  cloud.Describe(fields);
  fields("cloudImageCone", cloudImageCone)("cloudImageCream", cloudImageCream);
  fields("cloudImageTopping", cloudImageTopping);
  fields("delayTimeBeforeCloud", delayTimeBeforeCloud, kChildsWait)("delayAfterCloud",
                                                                    delayAfterCloud, kChildsWait);
  fields("delayEating", delayEating, kChildsWait)("delayHideIceCream", delayHideIceCream,
                                                  kChildsWait);
}

// Five parts at 200 ms each give 1000 ms.
int MonsterMiniGame::CloudTime() const {
  return cloud.delayTimeForCloudParts * static_cast<int>(cloud.clouds.size());
}

Task<> MonsterMiniGame::Order() {
  // Must be drawn before LoadCloud, because Wish reads its sprites. Wish runs alongside this task,
  // so its delayTimeBeforeCloud is not added to the waits below.
  iceCream = monsterIceCreamAttachment->GetNextIceCream();
  LoadCloud();
  co_await Milliseconds(CloudTime());
  co_await Milliseconds(delayAfterCloud);
  if (Alive()) NextLevelPart();
}

Task<> MonsterMiniGame::Wish() {
  actionPreLoadCloud();
  co_await Milliseconds(delayTimeBeforeCloud);
  if (!Alive()) co_return;
  ActionLoadCloud();
  cloudImageCone->sprite = iceCream.Cone.Sprite;
  cloudImageCream->sprite = iceCream.Cream.Sprite;
  cloudImageTopping->sprite = iceCream.Topping.Sprite;
  co_await cloud.PopIn();
}

// currentPart is the row to offer, so the part just chosen is currentPart - 1. With three rows,
// the first call offers cones, the second places the cone and offers creams, and the fourth places
// the topping and starts the meal.
void MonsterMiniGame::NextLevelPart() {
  using PartType = MonsterIceCreamAttachment::IceCreamPartType;
  actionStartNextLevelPart();
  for (const auto& row : subLevels) row->object().SetActive(false);
  if (currentPart > 0) {
    monsterIceCreamAttachment->SetPart(iceCream, static_cast<PartType>(currentPart - 1));
  }
  if (currentPart == std::ssize(subLevels)) {
    actionNextIceCream();
    NextLevel();
    // Reset for the next ice cream, whose first call must place nothing. This path does not raise
    // actionEndNextLevelPart.
    currentPart = 0;
    return;
  }
  const auto next = static_cast<PartType>(currentPart);
  // Reached when more than three rows are configured: the fourth has no kind of part.
  if (next > PartType::Topping) return LogError("error MiniGame");
  if (next != PartType::Cone) actionNextPartOfIceCream();
  MonsterSubLevel& row = *subLevels[currentPart++];
  row.Init(*this, iceCream.Part(next).TapType);
  row.object().SetActive(true);
  actionEndNextLevelPart();
}

Task<> MonsterMiniGame::Eat() {
  HideCloud();
  co_await Milliseconds(CloudTime() * 2);
  co_await Milliseconds(delayEating);
  monsterIceCreamAttachment->HideParts();
  co_await Milliseconds(delayHideIceCream);
  // With current at 0 and levels at 3, the first two meals load another ice cream and the third
  // ends the game.
  ++current < levels ? LoadLevel() : EndGameLevel();
}

void MonsterCharacterAnimationController::OnEnable() {
  using Self = MonsterCharacterAnimationController;
  Listen(MonsterMiniGame::actionNextIceCream, this, &Self::Fun);
  Listen(MonsterMiniGame::actionNextPartOfIceCream, this, &Self::Right);
  Listen(MonsterMiniGame::actionPreLoadCloud, this, &Self::Wait);
  Listen(MonsterMiniGame::actionStartNextLevelPart, this, &Self::SetBlock);
  Listen(MonsterMiniGame::actionEndNextLevelPart, this, &Self::SpecialUnblock);
  Listen(MiniGameLogicElement::ActionOnEndGameLevel, this, &Self::BigFun);
}
