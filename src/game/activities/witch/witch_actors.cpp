/*
 * Animates the witch, her bat and her cauldron, and shifts the bats on tall screens. Static events
 * of the game and its tap handler drive the witch and the bat, while the cauldron is told by index
 * which animation to play. Bat and cauldron share PlayThenIdle, which returns them to their idle
 * loop. The bat also swaps an attachment to show whether it still carries its ingredient.
 */
#include "game/activities/witch/witch_actors.h"

#include "game/activities/witch/witch_game.h"

LUMO_COMPONENT(WitchAnimationController);
LUMO_COMPONENT(WitchBatAnimationController);
LUMO_COMPONENT(WitchCauldronAnimationController);
LUMO_COMPONENT(BatsIpad);

void WitchAnimationController::Describe(Fields& fields) {
  TapableSkeletalAnimationController::Describe(fields);
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("joy", joy, animation)("appearBots", appearBots, animation);
  fields("appearBroom", appearBroom, animation)("appearHat", appearHat, animation);
  fields("happy", happy, animation)("unhappy", unhappy, animation)("itemAppear", itemAppear);
}

void WitchAnimationController::OnEnable() {
  using Self = WitchAnimationController;
  Listen(WitchTapHandler::ActionOnBadInteraction, this, &Self::Unhappy);
  Listen(WitchMiniGame::actionRight, this, &Self::Happy);
  Listen(WitchMiniGame::actionCouldron, this, &Self::SpecialAnim);
}

Task<> WitchAnimationController::ReceiveBrew() {
  GameUtility::PlayAudioClip2D(itemAppear);
  co_await Milliseconds(1500);
  // The sound comes at once, the gift after 1.5 s and the joy half a second later. The first brew
  // reads 0 and brings the broom, the third reads 2 and brings the boots; from the fourth on no
  // case matches and only the joy plays. Each gift has its own track, so that a later one does not
  // replace it.
  const int brew = current++;
  if (brew == 0) SetAnimation(appearBroom, 1);
  if (brew == 1) SetAnimation(appearHat, 2);
  if (brew == 2) SetAnimation(appearBots, 3);
  co_await Milliseconds(500);
  Joy();
}

void IdlingAnimationSetter::Describe(Fields& fields) {
  SkeletalAnimationSetter::Describe(fields);
  fields("idle", idle, AnimationOf(uiSkeleton));
}

void IdlingAnimationSetter::PlayThenIdle(const std::string& animationName) {
  SetAnimationWithTrack(animationName)->OnComplete(Bind([this] {
    // `idle` is read when the animation completes, not when it starts.
    SetAnimationWithTrack(idle, 0, true);
  }));
}

void WitchBatAnimationController::Describe(Fields& fields) {
  IdlingAnimationSetter::Describe(fields);
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("fly", fly, animation)("drop", drop, animation)("wrong", wrong, animation);
  fields("slotAttachments", slotAttachments, SlotOrAttachmentOf(this))("audioDrop", audioDrop);
}

void WitchBatAnimationController::OnEnable() {
  Show(0);
  Listen(WitchMiniGame::actionNext, this, &WitchBatAnimationController::FetchIngredient);
  Listen(WitchMiniGame::actionFly, this, &WitchBatAnimationController::Fly);
}

void WitchBatAnimationController::FetchIngredient() {
  // The ingredient is back before the flight begins, so the bat is seen bringing it.
  Show(0);
  Fly();
}

void WitchBatAnimationController::Show(int i) {
  // Fetched on demand, because OnEnable already calls Show.
  if (!uiSkeleton) uiSkeleton = object().Get<UiSkeleton>();
  const auto& [slot, attachment] = slotAttachments.at(i);
  Skeleton& skeleton = uiSkeleton->GetSkeleton();
  skeleton.SetAttachment(slot, attachment);
  // Makes the slot visible whatever alpha it was left with.
  skeleton.FindSlot(slot)->SetAlpha(1);
}

std::shared_ptr<TrackEntry> WitchBatAnimationController::SetAnimationDropWithCallbackAndFly() {
  GameUtility::PlayAudioClip2D(audioDrop);
  const auto entry = SetAnimationWithTrack(drop);
  // The ingredient stays in view until the drop completes. The flight after it does not go through
  // PlayThenIdle, so no idle loop is started here.
  entry->OnComplete(Bind([this] {
    Show(1);
    SetAnimationWithTrack(fly);
  }));
  return entry;
}

void WitchCauldronAnimationController::Describe(Fields& fields) {
  IdlingAnimationSetter::Describe(fields);
  fields("names", names, AnimationOf(uiSkeleton));
}

void BatsIpad::OnStart() {
  constexpr float kTallScreen = 1500;
  // A height of exactly 1500 pixels still counts as normal. Above it, a holder at x 200 with a
  // `move` of -60 goes to 140, and its z becomes 0.
  if (ScreenPixels().y <= kTallScreen) return;
  const Vec3 place = batHolder->LocalPosition();
  batHolder->SetLocalPosition({place.x + move, place.y, 0});
}
