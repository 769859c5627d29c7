/*
 * Runs a brewing game in which each turn shows a cloud with two ingredients and the player taps
 * the bats that carry them. A tap passes from the handler to the action, which checks it against
 * the current turn and raises a static event that the game listens to. The game sends that bat on
 * its trip and counts its drop, and after the second drop the remaining lanes leave too. `Next`
 * moves on only at that count, so `partOfCurrent` ties taps, drops and turns together.
 */
#include "game/activities/witch/witch_game.h"

#include <algorithm>

#include "game/minigame/steps.h"

LUMO_COMPONENT(WitchTapAction);
LUMO_COMPONENT(WitchTapHandler);
LUMO_COMPONENT(WitchMiniGame);

namespace {

void ShowPicture(Image& image, Asset<Sprite> sprite) {
  image.sprite = std::move(sprite);
  image.SetNativeSize();
}

}  // namespace

void WitchTapAction::Describe(Fields& fields) {
  LaneTapAction::Describe(fields);
  fields("tap", tap);
}

// The clip sounds for a refused tap too. Ids pair up by halving: 6 and 7 both give 3 and match a
// current id of 3, while 8 gives 4.
bool WitchTapAction::CheckTap() {
  GameUtility::PlayAudioClip2D(tap);
  return !blocked && miniGameCloud && miniGameCloud->GetCurrentId() == _id / 2;
}

void WitchTapAction::InitAnimation() {
  batAnimationController = object().Get<WitchBatAnimationController>();
}

// The callback travels inside the event and runs at the end of `AddIngredient`, after the bat's
// trip.
void WitchTapAction::TapAction(Callback callback) {
  batAnimationController->SetAnimationWithTrack(batAnimationController->fly);
  ActionTapHolderId({holderId, std::move(callback), batAnimationController, *this});
}

bool WitchTapHandler::Interaction(BaseTapAction& gameAction, Callback unblocking) {
  if (gameAction.CheckTap()) {
    RemoveTarget(gameAction);
    ActionOnInteraction();
    gameAction.Tap(Bind([unblocking] { EndOfAction(unblocking); }));
    return true;
  }
  ActionOnBadInteraction();
  witchBatAC = object().Parent()->FindInChildren<WitchBatAnimationController>();
  witchBatAC->SetAnimationWithIdleOnComplete(witchBatAC->wrong);
  if (wrong) GameUtility::PlayAudioClip2D(wrong);
  return false;
}

void WitchMiniGame::Describe(Fields& fields) {
  LaneGame::Describe(fields);
  fields("cloud", cloud)("left", left)("right", right)("result", result)("items", items);
  fields("delayAllBat", delayAllBat, kChildsWait)("delaySpecialBat", delaySpecialBat, kChildsWait)(
      "couldron", couldron);
}

void WitchMiniGame::OnEnable() {
  Listen(WitchTapAction::ActionTapHolderId, this, &WitchMiniGame::ActualHideCloud);
}

void WitchMiniGame::Init() {
  LaneGame::Init();
  partOfCurrent = 0;
  actualActionsLength = kTurns;
}

void WitchMiniGame::Next() {
  if (partOfCurrent != 2) return;
  partOfCurrent = 0;
  if (++current == actualActionsLength) return EndGameLevel();
  LoadCloud();
}

void WitchMiniGame::LoadCloud() {
  actionNext();
  for (int lane = 0; lane < LaneCount(); ++lane) Move(lane, kSlot).SetStart();
  // In turn 3 the left icon shows action 6 and the right one action 7. `AddIngredient` relies on
  // this split into even and odd.
  int ingredient = 2 * current;
  for (const Ref<Image>& icon : {left, right}) {
    TweenAlpha(*icon, 1, 0);
    ShowPicture(*icon, tapActions.at(ingredient++)->GetCloudIcon());
    StartRoutine(icon->object().Get<RotateWithObjects>().CheckActiveSelfToRotate());
  }
  ShowPicture(*result, items.at(current));
  TweenAnchoredPosition(*cloud, Vec2(0), 0.5f).SetEase(Ease::OutBack);
  SetChildren(GetSomeActions());
  Spawn(PlayTweenings(false, kSlot, kNoLane, {}));
}

void WitchMiniGame::SetChildren(const Offer& actions) {
  // Must come before the bats fly in, because `PlayTweenings` skips each lane listed here and last
  // turn's two would stay put.
  holderId.fill(kNoLane);
  LaneGame::SetChildren(actions);
}

Task<> WitchMiniGame::PlayTweenings(bool start, int stage, int index,
                                    Ref<WitchBatAnimationController> ac) {
  if (index != kNoLane && ac) {
    SendToCauldron(index, ac);
    co_await Milliseconds(delaySpecialBat);
    // With one ingredient dropped the other lanes stay for the next tap; with two they leave as
    // well.
    if (partOfCurrent != 2) co_return;
  }
  actionFly();
  for (int lane = 0; lane < LaneCount(); ++lane) {
    if (std::ranges::count(holderId, lane) > 0) continue;
    MoveLane(lane, stage, start);
    co_await Milliseconds(kLaneDelay);
  }
  co_await Milliseconds(delayAllBat);
}

void WitchMiniGame::SendToCauldron(int lane, Ref<WitchBatAnimationController> bat) {
  actionRight();
  Move(lane, kTrip).DoStartTweens().position.OnComplete(Bind([this, lane, bat] {
    bat->SetAnimationDropWithCallbackAndFly()->OnComplete(Bind([this, lane] { OnDropped(lane); }));
  }));
}

void WitchMiniGame::OnDropped(int lane) {
  FinishTrip(lane);
  if (++partOfCurrent != 2) return;
  actionCouldron();
  couldron->SetAnimationWithIdleOnComplete(current);
}

// `choice` is taken by value so that it lives in the coroutine's frame, as the names bound to it
// are used after the wait.
Task<> WitchMiniGame::AddIngredient(WitchTapAction::Choice choice) {
  const auto& [lane, callback, bat, action] = choice;
  const auto ingredient = std::ranges::find(tapActions, action) - tapActions.begin();
  Log(std::to_string(ingredient));
  TweenAlpha(ingredient % 2 == 1 ? *right : *left, 0.5f, 0.3f);
  // The counter runs on across turns, so its parity marks a turn's second tap: taps 1 and 2 read 0
  // and 1, and the second hides the cloud.
  if (increment++ % 2 == 1) Spawn(HideAnimation());
  holderId.at(partOfCurrent) = lane;
  co_await PlayTweenings(false, kTrip, lane, bat);
  callback();
}

Task<> WitchMiniGame::HideAnimation() {
  co_await Milliseconds(800);
  TweenAnchoredPosition(*cloud, Vec2(0, -250), 0.5f).SetEase(Ease::InBack);
}
