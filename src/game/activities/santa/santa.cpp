/*
 * Runs Santa's flight from house to house. LoadCloud announces the flight, moves the scenery and
 * sends Santa's tweening there and back, after which Arrive offers the presents and brings in the
 * lanes. A right tap broadcasts its lane and callback; the game answers by clearing the lanes and
 * calling back after a delay, while the houses look whether their own present has gone. Santa's
 * controller follows the static events and needs no reference to the game.
 */
#include "game/activities/santa/santa.h"

LUMO_COMPONENT(SantaTapAction);
LUMO_COMPONENT(SantaMiniGame);
LUMO_COMPONENT(SantaHouse);
LUMO_COMPONENT(SantaCharacterAnimationController);

void SantaTapAction::Describe(Fields& fields) {
  LaneTapAction::Describe(fields);
  fields("audioClip1", audioClip1)("audioClip2", audioClip2);
}

void SantaTapAction::TapAction(Callback callback) {
  // The callback is not run here but travels with the lane number. SantaMiniGame runs it; a second
  // listener doing so would answer the same tap twice.
  ActionTapHolderId({holderId, std::move(callback)});
  GameUtility::PlayAudioClip2D(audioClip1);
  GameUtility::PlayAudioClip2D(audioClip2);
}

void SantaMiniGame::Describe(Fields& fields) {
  LaneGame::Describe(fields);
  fields("delayBeforeTweening", delayBeforeTweening, kChildsWait)("SantaTweening", SantaTweening);
  fields("houses", houses)("background", background)("distance", distance)("duration", duration,
                                                                           kChildsWatch);
  fields("appear", appear);
}

void SantaMiniGame::OnEnable() {
  // The lanes are cleared from this event, since HideCloud does nothing in this game.
  Listen(SantaTapAction::ActionTapHolderId, this, &SantaMiniGame::ActualHideCloud);
  HintTarget::Wait(true);
}

void SantaMiniGame::OnDisable() {
  // These events are static and outlast the game object, so their listeners are dropped with it.
  ActionNext.Clear();
  ActionStay.Clear();
}

void SantaMiniGame::LoadCloud() {
  Log(std::to_string(current));
  ActionNext();
  for (const Ref<Object>& layer : {houses, background}) {
    // The target is counted from where the layer stands now: with a distance of -800 it goes from
    // 0 to -800, then to -1600. A slide still under way would make the next one fall short.
    TweenLocalPosition(*layer, layer->LocalPosition() + Vec3(distance, 0, 0), duration);
  }
  HintTarget::Wait(true);
  SantaTweening.SetStart();
  // Arrival depends on Santa's two tweens and not on `duration`, which times only the scenery.
  SantaTweening.DoEndTweens().position.OnComplete(Bind(
      [this] { SantaTweening.DoStartTweens().position.OnComplete(Bind([this] { Arrive(); })); }));
}

void SantaMiniGame::Arrive() {
  HintTarget::Wait(false);
  ActionStay();
  // The presents are put in place before the lanes start to move into view.
  SetChildren(GetSomeActions());
  PlayTweenings(kLaneDelay, false, kNoLane);
}

Task<> SantaMiniGame::MoveLanes(int delay, bool start, int index) {
  // With three lanes and index 1, lane 1 finishes its trip at once, lane 0 moves after one delay
  // and lane 2 after two. With kNoLane, lane 0 starts without a wait.
  if (index != kNoLane) {
    FinishTrip(index);
    GameUtility::PlayAudioClip2D(appear);
    co_await Milliseconds(delay);
  }
  for (int lane = 0; lane < LaneCount(); ++lane) {
    if (lane == index) continue;
    MoveLane(lane, kSlot, start);
    GameUtility::PlayAudioClip2D(appear);
    co_await Milliseconds(delay);
  }
}

void SantaMiniGame::ActualHideCloud(SantaTapAction::Delivery val) {
  PlayTweenings(kLaneDelay, true, val.first);
  // Runs beside the lanes' movement: the callback comes after `delayBeforeTweening`, whether or
  // not the last lane has left.
  Spawn(CallAfterDelivery(std::move(val.second)));
}

Task<> SantaMiniGame::CallAfterDelivery(Callback callback) {
  co_await Milliseconds(delayBeforeTweening);
  callback();
}

void SantaHouse::OnEnable() {
  Listen(SantaTapAction::ActionTapHolderId, this, &SantaHouse::OnDelivery);
}

void SantaHouse::OnDelivery(SantaTapAction::Delivery) {
  // Each house hears each delivery, so the present's own state decides. `served` is set only once
  // that present has gone, and keeps later deliveries from sending `onSent` again.
  if (present->Delivered() && !std::exchange(served, true)) onSent();
}

void SantaCharacterAnimationController::Describe(Fields& fields) {
  TapableSkeletalAnimationController::Describe(fields);
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("fly", fly, animation)("joy", joy, animation);
  fields("fly_idle", fly_idle, animation)("wrong", wrong, animation);
  fields("audioFly", audioFly)("audioJoy", audioJoy)("audioTap", audioTap);
  fields.Operation("Tap", this, &SantaCharacterAnimationController::Tap);
}

void SantaCharacterAnimationController::OnEnable() {
  using Self = SantaCharacterAnimationController;
  Listen(SantaMiniGame::ActionNext, this, &Self::Fly);
  Listen(SantaMiniGame::ActionStay, this, &Self::FlyIdle);
  Listen(MiniGameLogicElement::ActionOnEndGameLevel, this, &Self::Joy);
  Listen(StandartTapHandler::ActionOnBadInteraction, this, &Self::Wrong);
}

void SantaCharacterAnimationController::Fly() {
  GameUtility::PlayAudioClip2D(audioFly);
  SetAnimation(fly);
}

void SantaCharacterAnimationController::Joy() {
  GameUtility::PlayAudioClip2D(audioJoy);
  SetAnimation(joy);
}

void SantaCharacterAnimationController::Wrong() {
  // Gives `canTap` back here too, in case this animation replaces a tap animation before that one
  // completes.
  SetAnimation(wrong, 1, Bind([this] { canTap = true; }));
}

void SantaCharacterAnimationController::Tap() {
  // Reads and clears the flag in one step, so taps during the animation are dropped.
  if (!std::exchange(canTap, false)) return;
  GameUtility::PlayAudioClip2D(audioTap);
  SkeletalAnimationControllerParent::SetAnimation(tap, Bind([this](TrackEntry&) { canTap = true; }),
                                                  {}, 1);
}
