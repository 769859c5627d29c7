/*
 * Plays a found rock's change into a gem and links the dwarf's reactions to the game's events.
 * TapAction spawns Crack, which moves the rock out, steps through the sprites, moves it back and
 * then calls the callback.
 */
#include "game/activities/dwarf/dwarf.h"

LUMO_COMPONENT(DvarfTapAction);
LUMO_COMPONENT(DvarfMiniGame);
LUMO_COMPONENT(DvarfCharacterAnimationController);

void DvarfTapAction::Describe(Fields& fields) {
  StandardCloudTapAction::Describe(fields);
  fields("endPosition", endPosition)("durationOfTweenAnimation", durationOfTweenAnimation);
  fields("delayTime", delayTime, kChildsWait)("animationSprites", animationSprites);
  fields("particleSystem", particleSystem);
}

Task<> DvarfTapAction::Crack(Callback callback) {
  const Tween out = MoveBy(endPosition);
  // The way back is measured from the current position, so the move out must have ended first.
  co_await out;
  for (const Asset<Sprite>& frame : animationSprites) {
    image->sprite = frame;
    particleSystem->Play();
    co_await Milliseconds(delayTime);
  }
  // The object may have gone during the waits.
  if (!Alive()) co_return;
  // With an offset of (0, 50), a rock at (10, 0) goes to (10, 50) and returns to (10, 0).
  MoveBy(-endPosition).OnComplete(Bind([this, callback] {
    // The tap component goes before the callback reports that the rock is done.
    Destroy(object().Find<TapComponent>());
    callback();
  }));
}

Tween DvarfTapAction::MoveBy(Vec2 offset) {
  const Vec2 end = Vec2(object().LocalPosition()) + offset;
  return TweenLocalPosition(object(), Vec3(end, 0), durationOfTweenAnimation);
}

void DvarfCharacterAnimationController::OnEnable() {
  using Self = DvarfCharacterAnimationController;
  Listen(StandartTapHandler::ActionOnBadInteraction, this, &Self::Wrong);
  Listen(StandartTapHandler::ActionOnInteraction, this, &Self::Right);
  Listen(MiniGameLogicElement::ActionOnEndGameLevel, this, &Self::BigFun);
  Listen(MiniGameCloudTapLogicElementBase::ActionLoadCloud, this, &Self::Wait);
}
