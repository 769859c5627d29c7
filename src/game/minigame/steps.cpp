/*
 * Runs the timed steps of a mini game, which report their end through Complete. They differ in
 * where the delay falls: an animation starts and then waits, a sound waits and then starts, and a
 * skeletal step can first wait for its track to complete. Two further components are no steps: one
 * changes where an animation ends, the other keeps up a wobble through two routines that start
 * each other.
 */
#include "game/minigame/steps.h"

#include "game/core/game_utility.h"

LUMO_COMPONENT(DelayElement);
LUMO_COMPONENT(AnimationElement);
LUMO_COMPONENT(SoundElement);
LUMO_COMPONENT(EventElement);
LUMO_COMPONENT(SkeletalAnimationElement);
LUMO_COMPONENT(PositionChanger);
LUMO_COMPONENT(RotateWithObjects);

Task<> DelayElement::CompleteAfterDelay() {
  co_await Milliseconds(delayTime);
  Complete();
}

void AnimationElement::Describe(Fields& fields) {
  DelayElement::Describe(fields);
  fields("parts", parts);
}

Task<> AnimationElement::Play() {
  Log("Start");
  // The parts start together and their tweens are not awaited. With a delayTime of 500, a tween of
  // 800 ms is still running when the step completes.
  for (const TweeningElement& part : parts) part.DoEnd();
  co_await CompleteAfterDelay();
  Log("Done");
}

void SoundElement::Describe(Fields& fields) {
  DelayElement::Describe(fields);
  fields("audioClip", audioClip);
}

Task<> SoundElement::Play() {
  co_await Milliseconds(delayTime);
  // The object may have gone during the wait; then there is neither a sound nor a Complete.
  if (!Alive()) co_return;
  GameUtility::PlayAudioClip2D(audioClip);
  Complete();
}

void EventElement::Describe(Fields& fields) {
  DelayElement::Describe(fields);
  fields("action", action);
}

void EventElement::Init() {
  // Runs inside Init, so the delay is counted from after the bound calls.
  action();
  DelayElement::Init();
}

void SkeletalAnimationElement::Describe(Fields& fields) {
  DelayElement::Describe(fields);
  fields("uiSkeleton", uiSkeleton)("animation", animation, AnimationOf(uiSkeleton));
  fields("useCompleteTrack", useCompleteTrack)("trackIndex", trackIndex)("loop", loop);
}

void SkeletalAnimationElement::SetAnimation() {
  const auto entry = uiSkeleton->Play(trackIndex, animation, loop);
  Log(object().name);
  if (!useCompleteTrack) return EndElement();
  entry->OnComplete(Bind([this] { EndElement(); }));
}

void SkeletalAnimationElement::EndElement() {
  // A looping track completes once per round, and just the first completion may end the step.
  if (std::exchange(blocked, true)) return;
  if (delayTime == 0) return Complete();
  Spawn(CompleteAfterDelay());
}

void PositionChanger::OnStart() {
  constexpr float kWideScreen = 2600;
  if (ScreenPixels().x <= kWideScreen) return;
  Vec3& end = object().Get<AnimationElement>().Parts().at(0).position.vector3;
  end = {xPosition, end.y, 0};
}

Task<> RotateWithObjects::CheckActiveSelfToRotate() {
  co_await Seconds(delay);
  // An alpha of 0.5 ends the wobble, 0.51 lets it go on. With a delay of 2, a round takes 2 + 0.1
  // + 1 + 0.2 = 3.3 seconds.
  if (uiObject->color.a <= 0.5f) co_return;
  co_await Seconds(0.1f);
  Object& image = uiObject->object();
  Tween::Sequence(image)
      .Append(TweenWorldRotation(image, -2, 0.5f))
      .Append(TweenWorldRotation(image, 2, 0.5f))
      .OnComplete(Bind([this] { StartRoutine(Recursive()); }));
}

Task<> RotateWithObjects::Recursive() {
  KillTweens(object());
  co_await Seconds(0.2f);
  RestartTweens(object());
  StartRoutine(CheckActiveSelfToRotate());
}
