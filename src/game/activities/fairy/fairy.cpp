/*
 * Sends a spell at a tapped mushroom and revives the flowers beside it once they have taken enough
 * hits. A tap passes from FairyTapHandler::Interaction to FairyTapAction::Tap, which blocks the
 * mushrooms and times spell and hit. FairyMiniGame learns of both through static events:
 * mushroomPreDamaged starts the flight, mushroomDamaged counts the healing. Mushrooms start
 * blocked, so none takes a tap before Init raises actionSetBlock(false).
 */
#include "game/activities/fairy/fairy.h"

#include <algorithm>

#include "game/core/game_utility.h"
#include "game/core/tree_checks.h"
#include "game/puzzle/hint.h"

LUMO_COMPONENT(FairyMiniGame);
LUMO_COMPONENT(FairyTapAction);
LUMO_COMPONENT(FairyTapHandler);
LUMO_COMPONENT(FairyFlowerDiedSound);

namespace {

constexpr int kSpellTrack = 1;
// TakeHit fades the mushroom to white and EndHit fades it to this, about (0.92, 0.6, 0.6).
constexpr Color kBruised{234 / 255.0f, 153 / 255.0f, 153 / 255.0f, 1};
constexpr float kTintSeconds = 0.3f;

}  // namespace

void FairyMiniGame::Flower::Describe(Fields& fields) {
  fields("health", health)("uiSkeleton", uiSkeleton);
  fields("animationName", animationName, AnimationOf(uiSkeleton));
  fields("flowerCuringSound", flowerCuringSound);
}

// Plays the wilting backwards, then loops the idle. The callback holds a copy of the flower, so it
// does not depend on flowersCopy still existing. Setting blocked keeps later hits from replaying
// the revival.
void FairyMiniGame::Flower::FlowerCuringAction() {
  if (health > 0 || blocked) return;
  _animationUtility.BackwardSkeletalAnimation(uiSkeleton->Play(0, animationName, false),
                                              *uiSkeleton, 1,
                                              Unowned([flower = *this] { flower.SetIdle(); }));
  TweenScale(uiSkeleton->object(), 1, 1.5f);
  GameUtility::PlayAudioClip2D(flowerCuringSound);
  blocked = true;
}

void FairyMiniGame::Init() {
  Log("INIT FAIRY");
  // Hits are counted down in the copies, so the configured health in flowers stays as it was.
  // Fewer than three flowers make at() throw.
  for (int i = 0; i < Size; ++i) flowersCopy[i] = flowers.at(i);
  FairyTapAction::mushroomDamaged += {this, &FairyMiniGame::FlowerCuring};
  FairyTapAction::mushroomPreDamaged += {this, &FairyMiniGame::Cast};
  FairyTapAction::actionSetBlock(false);
}

void FairyMiniGame::OnDisable() {
  OnComplete = {};
  // The events are static and outlive this object. Clear drops all listeners, not just this
  // game's.
  FairyTapAction::mushroomDamaged.Clear();
  FairyTapAction::mushroomPreDamaged.Clear();
}

void FairyMiniGame::Cast(int index) {
  const TweeningElement& spell = tweenings.at(index);
  spell.SetStart();
  spell.target->SetActive(true);
  spell.DoEndTweens().position.OnComplete(
      Unowned([effect = spell.target] { effect->SetActive(false); }));
}

// A hit on mushroom 1 lowers flowers 0 and 1, while mushroom 0 reaches flower 0 alone and mushroom
// 3 flower 2 alone. Health may fall below zero, which still counts as cured.
void FairyMiniGame::FlowerCuring(int index) {
  for (int i = 0; i < Size; ++i) {
    // Flower i stands between mushrooms i and i + 1.
    if (index == i || index == i + 1) --flowersCopy[i].health;
    flowersCopy[i].FlowerCuringAction();
  }
  if (std::ranges::all_of(flowersCopy, &Flower::blocked)) EndGameLevel();
}

void FairyTapAction::Describe(Fields& fields) {
  fields("uiSkeleton", uiSkeleton)("damaged", damaged, AnimationOf(uiSkeleton));
  fields("died", died, AnimationOf(uiSkeleton))("mushroomDied", mushroomDied);
  fields("uiSkeletonFairy", uiSkeletonFairy);
  fields.Check([this] { return CheckChild(object(), 0, "where the hint points"); });
  fields("fairyAnimationName", fairyAnimationName, AnimationOf(uiSkeletonFairy));
  fields("fairyIdleAnimationName", fairyIdleAnimationName, AnimationOf(uiSkeletonFairy));
  fields("index", index);
}

void FairyTapAction::OnEnable() {
  health = kFullHealth;
  target = object().Child(0);
  HintTarget::AddSingleTarget(*target);
  Listen(actionSetBlock, this, &FairyTapAction::SetBlockState);
}

void FairyTapAction::OnDisable() { HintTarget::RemoveSingleTarget(target); }

// A refused tap must still call unblocking, or the caller would wait forever. Otherwise two
// timelines start: the spell flies after 500 ms, and the hit follows the end of the fairy's
// animation.
void FairyTapAction::Tap(Callback unblocking) {
  if (!CheckTap()) return unblocking();
  HintTarget::Wait(true);
  actionSetBlock(true);
  _unblocking = std::move(unblocking);
  uiSkeletonFairy->Play(kSpellTrack, fairyAnimationName, false)->OnComplete(Bind([this] {
    Spawn(TakeHit());
  }));
  Spawn(ReleaseSpell());
}

Task<> FairyTapAction::ReleaseSpell() {
  co_await Milliseconds(500);
  if (Alive()) mushroomPreDamaged(index);
}

// Health goes from 2 to 1 on the first hit, which plays damaged, and to 0 on the second, which
// plays died and takes the mushroom from the hint's targets.
Task<> FairyTapAction::TakeHit() {
  uiSkeletonFairy->Play(kSpellTrack, fairyIdleAnimationName, true);
  co_await Milliseconds(600);
  --health;
  TweenColor(*uiSkeleton, kWhite, kTintSeconds);
  uiSkeleton->Play(0, health == 1 ? damaged : died, false)->OnComplete(Bind([this] { EndHit(); }));
  if (health > 0) co_return;
  HintTarget::RemoveSingleTarget(target);
  HintTarget::Wait(false);
  GameUtility::PlayAudioClip2D(mushroomDied);
}

void FairyTapAction::EndHit() {
  TweenColor(*uiSkeleton, kBruised, kTintSeconds);
  actionSetBlock(false);
  mushroomDamaged(index);
  // The member is emptied before the call, so a new Tap made from inside the callback can store
  // its own.
  std::exchange(_unblocking, {})();
  if (health > 0) return;
  if (auto* handler = object().FindInChildren<FairyTapHandler>()) Destroy(handler->object());
}

bool FairyTapHandler::Interaction(BaseTapAction& gameAction, Callback unblocking) {
  if (!gameAction.CheckTap()) {
    unblocking();
    ActionOnBadInteraction();
    return false;
  }
  HintTarget::Wait(true);
  FairyTapController->SetBlock();
  ActionOnInteraction();
  // The controller is released and the action ended only when Tap calls back, which for an
  // accepted tap is in EndHit.
  gameAction.Tap(Bind([this, unblocking] {
    FairyTapController->SetUnblock();
    EndOfAction(unblocking);
  }));
  return true;
}

Task<> FairyFlowerDiedSound::PlayAfterDelay() {
  co_await Seconds(delay);
  GameUtility::PlayAudioClip2D(sadFlowerSound);
}
