/*
 * Plays the princess's animation for each thing tapped, and holds the game's callback back until
 * that animation completes. The controller follows a one-off animation with an idle loop.
 */
#include "game/activities/princess/princess.h"

LUMO_COMPONENT(PrincessAnimationController);
LUMO_COMPONENT(PrincessTapAction);
LUMO_COMPONENT(PrincessMiniGame);

std::shared_ptr<TrackEntry> PrincessAnimationController::SetAnimation(const std::string& name,
                                                                      int trackIndex,
                                                                      const std::string& idleName) {
  Log("SetAnimationWithTrack " + name);
  const auto entry = SetAnimationWithTrack(name, trackIndex);
  entry->OnComplete(Bind([this, name, idleName] {
    Log("trackEntry " + name);
    // The idle goes to track 0 even if the one-off ran elsewhere: a clip on track 2 restarts the
    // idle below it when it completes.
    uiSkeleton->Play(0, idleName, true);
  }));
  return entry;
}

void PrincessTapAction::Describe(Fields& fields) {
  ActedTapAction::Describe(fields);
  fields("additionalClip", additionalClip)("isWater", isWater);
}

void PrincessTapAction::TapAction(Callback callback) {
  StartAction();
  if (isWater) object().Get<TapableSkeletalAnimationController>().TapAnimation(0);
  GameUtility::PlayAudioClip2D(clicked);
  GameUtility::PlayAudioClip2D(additionalClip);
  // Removed before the animation starts, so that a second tap cannot run the callback twice.
  Destroy(object().Find<TapComponent>());
  Act()->OnComplete(Bind([this, callback] {
    EndAction();
    callback();
  }));
}

void PrincessMiniGame::LoadCloud() {
  PoppingCloudGame::LoadCloud();
  // Must follow the base call, or the size would be taken before this cloud is loaded.
  cloudImage->SetNativeSize();
}
