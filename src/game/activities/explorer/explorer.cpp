/*
 * Wakes a tapped sleeper, handles the cloud that shows what to look for, and adds the door's sound
 * and the idle loops. TapAction starts the door, the clip and the sleeper's animation together,
 * and the end of that animation reports back through the callback. ExplorerDoorSound and
 * LoopAfterAnimation work on their own, one from a click and the other from a skeleton's
 * completion event.
 */
#include "game/activities/explorer/explorer.h"

LUMO_COMPONENT(ExplorerTapAction);
LUMO_COMPONENT(ExplorerMiniGame);
LUMO_COMPONENT(ExplorerDoorSound);
LUMO_COMPONENT(LoopAfterAnimation);

void ExplorerTapAction::Describe(Fields& fields) {
  StandardCloudTapAction::Describe(fields);
  fields("uiSkeleton", uiSkeleton)("animationName", animationName, AnimationOf(uiSkeleton));
  fields("audioClip", audioClip)("animateDoor", animateDoor)("uiSkeletonDoor", uiSkeletonDoor);
  fields("doorAnimationName", doorAnimationName, AnimationOf(uiSkeletonDoor));
  fields("trackIndex", trackIndex);
}

void ExplorerTapAction::SetAnimation(Callback onComplete) {
  // Played without looping, since its completion is what lets the game go on.
  uiSkeleton->Play(0, animationName, false)->OnComplete(std::move(onComplete));
}

void ExplorerTapAction::TapAction(Callback callback) {
  // The door's skeleton is touched only with the flag set, so a sleeper without a door can leave
  // it empty.
  if (animateDoor) uiSkeletonDoor->Play(trackIndex, doorAnimationName, false);
  GameUtility::PlayAudioClip2D(audioClip);
  SetAnimation(Bind([this, callback] {
    Destroy(object().Find<TapComponent>());
    callback();
  }));
}

void ExplorerMiniGame::Describe(Fields& fields) {
  MiniGameCloudTapLogicElement::Describe(fields);
  fields("cloudTransform", cloudTransform)("cloudImage", cloudImage);
  fields("cloudAnimationDuration", cloudAnimationDuration, kChildsWatch);
}

void ExplorerMiniGame::LoadCloud() {
  ActionLoadCloud();
  cloudImage->sprite = tapActions.at(current)->GetCloudIcon();
  // The size is taken from the sprite, so the new icon must be set first.
  cloudImage->SetNativeSize();
  TweenScale(*cloudTransform, 1, cloudAnimationDuration).SetEase(Ease::OutBack);
}

void ExplorerMiniGame::HideCloud() {
  TweenScale(*cloudTransform, 0, cloudAnimationDuration).SetEase(Ease::InBack);
}

void ExplorerDoorSound::Describe(Fields& fields) {
  fields("clip", clip)("delay", delay, kChildsWatch)("miniGameLogic", miniGameLogic);
  fields.Operation("PlayDoorOpenSound", this, &ExplorerDoorSound::PlayDoorOpenSound);
}

void ExplorerDoorSound::PlayDoorOpenSound() {
  constexpr int kThirdStep = 3;
  // Clicks in other steps return before the flag is set, so they don't use up the one sound.
  if (miniGameLogic->CurrentElementIndex() != kThirdStep) return;
  // The exchange returns the old value: false for the first click, which starts the sound, and
  // true for later ones.
  if (!std::exchange(isClickedOnce, true)) StartRoutine(PlayAfterDelay());
}

Task<> ExplorerDoorSound::PlayAfterDelay() {
  co_await Seconds(delay);
  GameUtility::PlayAudioClip2D(clip);
}

void LoopAfterAnimation::Describe(Fields& fields) {
  fields("uiSkeleton", uiSkeleton)("after", after, AnimationOf(uiSkeleton));
  fields("loop", loop, AnimationOf(uiSkeleton));
}

void LoopAfterAnimation::OnStart() {
  // This listens to the skeleton's whole state, so it hears of other animations too, and the name
  // picks out the right one. The loop then takes track 0, where ExplorerTapAction plays the
  // waking.
  uiSkeleton->State().OnComplete(Bind([this](TrackEntry& entry) {
    if (entry.Name() == after) uiSkeleton->Play(0, loop, true);
  }));
}
