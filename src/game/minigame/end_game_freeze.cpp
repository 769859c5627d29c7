/*
 * Forwards a press to the object's tap component or character controller while gameEnded is false,
 * and disables the pressed button once it is true. The flag is shared with MiniGameLogicElement,
 * whose EndGameLevel sets it.
 */
#include "game/minigame/end_game_freeze.h"

#include "game/minigame/skeletal_controllers.h"
#include "game/minigame/tap.h"

LUMO_COMPONENT(EndGameFreeze);

void EndGameFreeze::Describe(Fields& fields) {
  fields.Operation("EndGameChecker", this, &EndGameFreeze::EndGameChecker);
  fields.Operation("TapWithIdleGirl", this, &EndGameFreeze::TapWithIdleGirl);
  fields.Operation("TapWithIdleBoy", this, &EndGameFreeze::TapWithIdleBoy);
  fields.Operation("TurnOffButton", this, &EndGameFreeze::TurnOffButton);
}

bool EndGameFreeze::LetsThrough(Object& pressed) {
  Log(gameEnded ? "YELLOW" : "HELLOW");
  // Buttons go off one by one, each at its first press after the end.
  if (gameEnded) TurnOffButton(pressed.Get<Button>());
  return !gameEnded;
}

void EndGameFreeze::EndGameChecker(Object& pressed) {
  if (!LetsThrough(pressed)) return;
  // An object that has been found has lost its tap component.
  if (auto* tap = pressed.Find<TapComponent>()) tap->Click();
}

void EndGameFreeze::TapCharacter(Object& pressed) {
  if (LetsThrough(pressed)) pressed.Get<TapableSkeletalAnimationController>().TapWithIdle(0);
}
