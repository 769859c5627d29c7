/*
 * Runs a level in which pieces come in one by one and settle on their targets. Init spawns Begin,
 * which shuffles the order, plays the intro and calls Present. A right drop reaches OnPiecePlaced
 * through an event of AdventurerHandler; it activates the piece, then ends the level or has the
 * next one presented after a pause.
 */
#include "game/activities/adventurer/adventurer.h"

#include "game/minigame/skeletal_controllers.h"
#include "game/puzzle/drag_and_drop.h"

LUMO_COMPONENT(AdventurerHandler);
LUMO_COMPONENT(AdventurerGameElementActivator);
LUMO_COMPONENT(AdventurerMiniGame);
LUMO_COMPONENT(AdventurerCharacterAnimationController);

void AdventurerGameElementActivator::Describe(Fields& fields) {
  fields("duration", duration, kChildsWatch)("rotationStart", rotationStart)("rotationEnd",
                                                                             rotationEnd);
  fields("endPosition", endPosition)("target", target)("onSettled", onSettled);
}

void AdventurerGameElementActivator::Activate() {
  Object& piece = object();
  HintTarget::Wait(true);
  // Takes back the pair that OnEnable added, so that a placed piece is no longer a hint's target.
  HintTarget::RemoveTupleTarget({piece, target});
  DragAndDropComponent& drag = piece.Get<DragAndDropComponent>();
  // The handler's object is reached through the drag component, so it has to go first.
  Destroy(drag.GetBaseHandler().object());
  Destroy(&drag);
  piece.SetParent(&*target);
  // The two turns share the time of the move, while the scaling ends earlier: with a duration of
  // 1, they take 0.5 seconds each and the scaling 0.7.
  Tween::Sequence(piece)
      .Append(TweenRotation(piece, rotationStart.z, duration * 0.5f).SetEase(Ease::OutBack))
      .Append(TweenRotation(piece, rotationEnd.z, duration * 0.5f).SetEase(Ease::OutBack));
  TweenScale(piece, 0.8f, duration * 0.7f).SetEase(Ease::Linear);
  TweenWorldPosition(piece, target->WorldPosition() + endPosition, duration)
      .SetEase(Ease::OutBack)
      .OnComplete(Bind([this] { onSettled(); }));
  HintTarget::Wait(false);
  Destroy(this);
}

void AdventurerMiniGame::Describe(Fields& fields) {
  fields("circleAnim", circleAnim)("objectsAnim", objectsAnim);
  fields("holder", holder)("templates", templates);
  fields("CircleAudio", CircleAudio)("ObjectsAudio", ObjectsAudio);
}

void AdventurerMiniGame::OnEnable() {
  Listen(AdventurerHandler::EventOnInteraction, this, &AdventurerMiniGame::OnPiecePlaced);
}

Task<> AdventurerMiniGame::Begin() {
  if (auto* hider = FindInScene<SkeletonAttachmentHider>()) hider->Hide();
  audioPlayer = &GameUtility::GetAudioPlayer();
  // Each template's index comes up once, so no piece is presented twice.
  indexes = GameUtility::CreatingArrayWithShuffledIndices(static_cast<int>(templates.size()));
  audioPlayer->PlayAudioClip2D(CircleAudio, 1, false);
  circleAnim.DoEnd();
  co_await Milliseconds(500);
  Log("Init AdventurerMiniGame");
  Present();
}

void AdventurerMiniGame::Present() {
  // Back to the start before the piece is shown, since the animation still stands where the last
  // piece left it.
  objectsAnim.SetStart();
  Object& piece = Presented().object();
  piece.SetParent(&*holder, Object::Keep::Local);
  piece.SetLocalPosition(Vec3(0));
  piece.SetActive(true);
  audioPlayer->PlayAudioClip2D(ObjectsAudio, 1, false);
  objectsAnim.DoEnd();
}

void AdventurerMiniGame::OnPiecePlaced() {
  // Further events are ignored until PresentAfterPause clears the flag, so one piece cannot move
  // id on twice. After the last piece it stays set.
  if (std::exchange(inInteraction, true)) return;
  Presented().Activate();
  // Counted only after Presented() has used id. With three templates the third drop makes it 3,
  // which is past the end of indexes, so the level ends without another look.
  if (++id == std::ssize(templates)) return EndGameLevel();
  Spawn(PresentAfterPause());
}

Task<> AdventurerMiniGame::PresentAfterPause() {
  co_await Milliseconds(300);
  inInteraction = false;
  Present();
}

// Drops are heard from the handler and the end of the level from the game's base class, so this
// needs no reference to either object.
void AdventurerCharacterAnimationController::OnEnable() {
  using Self = AdventurerCharacterAnimationController;
  Listen(AdventurerHandler::ActionOnBadInteraction, this, &Self::Wrong);
  Listen(AdventurerHandler::ActionOnInteraction, this, &Self::RightOrFun);
  Listen(MiniGameLogicElement::ActionOnEndGameLevel, this, &Self::BigFun);
}
