/*
 * Plays the heroes' one-off animations and leads each back to an idle loop, and opens the cat to
 * taps once it flies.
 */
#include "game/activities/superhero/heroes.h"

LUMO_COMPONENT(SuperheroAnimationController);
LUMO_COMPONENT(SuperheroGirlAnimationController);
LUMO_COMPONENT(SuperheroCatAnimationController);

void HeroController::Describe(Fields& fields) {
  TapableSkeletalAnimationController::Describe(fields);
  fields.Operation("Perform", this, &HeroController::Perform);
}

std::shared_ptr<TrackEntry> HeroController::SetAnimation(const std::string& name, int trackIndex,
                                                         const std::string& idleName) {
  const auto entry = SetAnimationWithTrack(name, trackIndex);
  // The idle name is copied when the animation starts, so a later change of `idle` does not affect
  // what follows this one.
  entry->OnComplete(Bind([this, idleName] { uiSkeleton->Play(0, idleName, true); }));
  return entry;
}

void SuperheroCatAnimationController::Describe(Fields& fields) {
  TapableSkeletalAnimationController::Describe(fields);
  fields("newIdle", newIdle, AnimationOf(uiSkeleton))("fly", fly, AnimationOf(uiSkeleton));
  fields("tweeningElement", tweeningElement);
  fields.Operation("Fly", this, &SuperheroCatAnimationController::Fly);
}

void SuperheroCatAnimationController::Fly() {
  canTap = true;
  // Changed before the flight starts, so that whatever reads `idle` from then on finds the new
  // one.
  idle = newIdle;
  SetAnimation(fly);
  tweeningElement.DoEnd();
}
