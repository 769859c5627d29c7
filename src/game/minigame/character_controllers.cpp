/*
 * Plays a character's reactions and decides which taps get one. The reactions pass through
 * SetAnimation, which cancels what the last one had pending, then arranges the return to idle and
 * a new wait timer. Taps are gated by canTap, which PlayTap clears and its end callback sets
 * again.
 */
#include "game/minigame/character_controllers.h"

#include "engine/audio/audio_source.h"
#include "game/core/sound_clips.h"

LUMO_COMPONENT(CharacterAnimationControllerParent);
LUMO_COMPONENT(FairyAnimationControllerParent);

void ReactingCharacter::Describe(Fields& fields) {
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("uiSkeleton", uiSkeleton)("awaitTime", awaitTime);
  fields("idle", idle, animation)("wait", wait, animation)("tap", tap, animation);
  fields("right", right, animation)("fun", fun, animation)("bigFun", bigFun, animation);
  fields("wrong", wrong, animation);
  fields.Operation("TapAnimation", this, &ReactingCharacter::TapAnimation);
  fields.Operation("SetBlock", this, &ReactingCharacter::SetBlock);
  fields.Operation("SetUnblock", this, &ReactingCharacter::SetUnblock);
}

void ReactingCharacter::OnCreate() { Spawn(WaitTimer(tokenSource.Token())); }

Task<> ReactingCharacter::WaitTimer(CancellationToken token) {
  co_await Seconds(awaitTime, token);
  Wait();
}

std::shared_ptr<TrackEntry> ReactingCharacter::SetAnimation(const std::string& name, bool loop,
                                                            int trackIndex, Callback callback) {
  // Renewed before the token is taken: the old completion handler and timer see a cancelled token,
  // while the new ones get a live one.
  tokenSource.Renew();
  const CancellationToken token = tokenSource.Token();
  const auto entry = uiSkeleton->Play(trackIndex, name, loop);
  // A loop or another track stops here, with no return to idle, no timer and its callback unused.
  if (trackIndex != 0 || loop) return entry;
  entry->OnEnd(std::move(callback));
  entry->OnComplete(Bind([this, token] {
    // Played directly, because SetAnimation would renew the token and so stop the timer started
    // below.
    if (!token.Cancelled()) uiSkeleton->Play(0, idle, true);
  }));
  // Counts from the animation's start. Wait comes back through here too, so an idle character
  // repeats it.
  Spawn(WaitTimer(token));
  return entry;
}

void ReactingCharacter::PlayTap(int index) {
  canTap = false;
  tap = "tap" + std::to_string(index + 1);
  AudioSource& source = object().Get<AudioSource>();
  source.clip = object().Get<SoundClips>().Clips().at(index);
  source.Play();
  SetAnimation(tap, false, 0, Bind([this] { canTap = true; }));
}

void CharacterAnimationControllerParent::Describe(Fields& fields) {
  ReactingCharacter::Describe(fields);
  fields("character", character);
}

void CharacterAnimationControllerParent::TapAnimation() {
  constexpr int kSuperHeroOrder[] = {0, 2, 1, 3};
  if (!canTap) return;
  if (tapCounter == 0) Log("1");
  // Refused taps do not advance the counter. Turns 0, 1, 2, 3 give a SuperHero tap1, tap3, tap2,
  // tap4, and then start over.
  const int turn = std::exchange(tapCounter, (tapCounter + 1) % 4);
  PlayTap(character == CharacterEnum::SuperHero ? kSuperHeroOrder[turn] : turn);
}

void RejoicingCharacter::TapAnimation() {
  // Checking canTap alone would not do: a fun that cuts a tap short also ends that tap, whose
  // callback sets canTap again.
  if (!funStarted) CharacterAnimationControllerParent::TapAnimation();
}

void RejoicingCharacter::Rejoice() {
  SetBlock();
  funStarted = true;
  // At its end, finished or not: a fun that is cut short must not leave the character deaf.
  SetAnimation(fun, false, 0, Bind([this] {
                 SetUnblock();
                 funStarted = false;
               }));
}

Task<> RejoicingCharacter::UnblockAfterFun() {
  while (funStarted) co_await NextFrame();
  SetUnblock();
}
