/*
 * Runs the round of a cloud game: a cloud asks for the action whose id equals current, CheckTap
 * accepts only that one, and Tap hides the cloud, plays the answer and calls Next. Next loads
 * another cloud or ends the level. Also holds the timing of the cloud's parts and its floating.
 */
#include "game/minigame/cloud_game.h"

LUMO_COMPONENT(CloudAnim);

void MiniGameCloudTapLogicElementBase::Next() {
  // With three actions current goes 0, 1, 2, and the third call ends the level.
  if (++current == actionsLength) return EndGameLevel();
  LoadCloud();
}

void StandardCloudTapAction::Init(MiniGameCloudTapLogicElementBase& game, int id) {
  miniGameCloud = game;
  _id = id;
  InitAnimation();
}

bool StandardCloudTapAction::CheckTap() {
  return !blocked && miniGameCloud && miniGameCloud->GetCurrentId() == _id;
}

void StandardCloudTapAction::Tap(Callback unblocking) {
  // The flag stays set after the answer, so an action answers once; a repeated call returns
  // without running unblocking.
  if (std::exchange(blocked, true)) return;
  miniGameCloud->HideCloud();
  TapAction(Bind([this, unblocking] {
    if (!miniGameCloud) return;  // The scene has been left: the lock and the hints are another's.
    unblocking();
    miniGameCloud->Next();
  }));
}

void PoppingCloud::Describe(Fields& fields) {
  fields("clouds", clouds)("cloudAnimationDuration", cloudAnimationDuration, kChildsWatch);
  fields("delayTimeForCloudParts", delayTimeForCloudParts, kChildsWait);
}

Task<> PoppingCloud::PopIn() {
  popping.Renew();
  for (const Ref<Object>& part : clouds) {
    TweenScale(*part, 1, cloudAnimationDuration).SetEase(Ease::OutBack);
    co_await Milliseconds(delayTimeForCloudParts, popping.Token());
  }
}

Task<> PoppingCloud::PopOut() {
  popping.Renew();
  for (auto part = clouds.rbegin(); part != clouds.rend(); ++part) {
    TweenScale(**part, 0, cloudAnimationDuration).SetEase(Ease::InBack);
    co_await Milliseconds(delayTimeForCloudParts, popping.Token());
  }
}

void CloudAnim::OnStart() {
  tweening.SetStart();
  Spawn(Float());
}

Task<> CloudAnim::Float() {
  for (bool towardsEnd = true; tweening.actPos; towardsEnd = !towardsEnd) {
    co_await Milliseconds(RandomInt(0, 1000));
    // The target may have gone during the pause.
    if (!tweening.target) co_return;
    const Tween move = (towardsEnd ? tweening.DoEndTweens() : tweening.DoStartTweens()).position;
    co_await move;
  }
}
