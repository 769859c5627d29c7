/*
 * Opens the scene with two tweens and two sounds, then hands over to the pair game. The other
 * classes adapt that game's pieces, handlers and character, who reacts to its static events.
 */
#include "game/activities/mermaid/mermaid.h"

#include "game/puzzle/drag_and_drop.h"

LUMO_COMPONENT(MermaidMiniGame);
LUMO_COMPONENT(MermaidGamePairController);
LUMO_COMPONENT(MermaidHandler);
LUMO_COMPONENT(MermaidGameElementActivator);
LUMO_COMPONENT(MermaidCharacterAnimationController);

void MermaidMiniGame::Describe(Fields& fields) {
  PairMiniGame::Describe(fields);
  fields("left", left)("right", right)("delayTime", delayTime, kChildsWait)("objectPutAudio",
                                                                            objectPutAudio);
}

// Both sides start moving at once, and only the second sound waits for delayTime. The component
// may be gone after the wait, hence the Alive check before the pairs start.
Task<> MermaidMiniGame::Play() {
  left.DoEnd();
  right.DoEnd();
  GameUtility::PlayAudioClip2D(objectPutAudio);
  co_await Milliseconds(delayTime);
  if (!Alive()) co_return;
  GameUtility::PlayAudioClip2D(objectPutAudio);
  co_await PlayPairs("Init MermaidMiniGame");
}

void MermaidGameElementActivator::Activate() {
  Place(object().Get<DragAndDropComponent>().GetBaseHandler().object());
  // Hints resume only once the piece has been placed.
  HintTarget::Wait(false);
}

void MermaidCharacterAnimationController::Describe(Fields& fields) {
  using Self = MermaidCharacterAnimationController;
  RejoicingCharacter::Describe(fields);
  fields.Operation("Swim", this, &Self::Swim);
  fields.Operation("Idle", this, &Self::Idle);
  fields.Operation("Joy", this, &Self::Joy);
  fields.Operation("SpecialUnblock", this, &Self::SpecialUnblock);
}

// A bad interaction plays Wrong, and taking a new pair plays Right.
void MermaidCharacterAnimationController::OnEnable() {
  using Self = MermaidCharacterAnimationController;
  Listen(HandlerWithActivator::ActionOnBadInteraction, this, &Self::Wrong);
  Listen(MiniGamePairController::OnTakeNewPair, this, &Self::Right);
}
