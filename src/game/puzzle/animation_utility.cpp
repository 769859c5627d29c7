/*
 * Builds the stock effects from tweens and a few coroutines. An entrance, DoAppear or DoSlide,
 * takes a fresh tokenSource and goes through PulseAfter, which starts the pulse loop once the
 * tween is done. WrongAnswer cancels that same source, so a shake ends the pulses, and the end of
 * the shake puts a new source in place. The pulses themselves come back only with the next
 * entrance. The remaining effects are single tweens or there-and-back pairs that leave the source
 * alone.
 */
#include "game/puzzle/animation_utility.h"

#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/image.h"
#include "game/puzzle/drag_and_drop.h"

namespace {

Task<> PlayBackwards(std::shared_ptr<TrackEntry> entry, Ref<UiSkeleton> skeleton, float speed,
                     Callback callback) {
  // With its own clock stopped, the entry moves only by the times set below. At speed 2, an entry
  // of 1 second is played back in about half a second; speed must be positive for the loop to end.
  entry->timeScale = 0;
  for (float time = entry->Duration(); time > 0;) {
    entry->time = time;
    skeleton->State().Apply();
    time -= FrameTime() * speed;
    co_await NextFrame();
  }
  // The loop ends without applying a time at or below zero, so the first pose is set here exactly.
  // An entry of zero duration comes straight here.
  entry->time = 0;
  skeleton->State().Apply();
  callback();
}

}  // namespace

void AnimationUtility::DoAppear(Object& object, DragAndDropComponent& drag, float appearingDuration,
                                float blinksDuration, int timeBetweenBlinks) {
  // A fresh source also lifts the refusal of shakes left by Cancel or by a shake.
  tokenSource = {};
  // The tween is given only its end value, so the starting scale has to be on the object first.
  object.scale = Vec3(0);
  PulseAfter(TweenScale(object, 1, appearingDuration), Pulse::Transform, object, drag,
             blinksDuration, timeBetweenBlinks);
}

void AnimationUtility::DoSlide(Object& object, DragAndDropComponent& drag, float appearingDuration,
                               float blinksDuration, int timeBetweenBlinks, Vec3 endPosition,
                               Vec3 startPosition) {
  // Presses are ignored during the slide, because a drag would fight the tween for the position.
  drag.clicksBlocked = true;
  tokenSource = {};
  object.SetLocalPosition(startPosition);
  const Tween slide = TweenLocalPosition(object, endPosition, appearingDuration);
  // The component is held by Ref and tested, as it may be gone when the slide completes.
  slide.OnComplete(Unowned([drag = Ref(drag)] {
    if (drag) drag->clicksBlocked = false;
  }));
  // This gives the same tween a second completion callback, beside the one that unblocks clicks.
  PulseAfter(slide, Pulse::Element, object, drag, blinksDuration, timeBetweenBlinks);
}

void AnimationUtility::PulseAfter(const Tween& entrance, Pulse pulse, Object& object,
                                  DragAndDropComponent& drag, float blinksDuration,
                                  int timeBetweenBlinks) {
  // The token is taken when the entrance completes, not when it starts. After a Cancel during the
  // entrance, the loop therefore gets a cancelled token and ends at its first wait.
  entrance.SetEase(Ease::OutBack)
      .OnComplete(owner_->Bind([=, this, item = Ref(object), drag = Ref(drag)] {
        if (!drag) return;
        drag->canBlinks = true;
        BlinkTask(pulse, *item, *drag, blinksDuration, timeBetweenBlinks, tokenSource.Token());
      }));
}

void AnimationUtility::DoAppearScale(Object& object, float appearingDuration) {
  object.scale = Vec3(0);
  TweenScale(object, 1, appearingDuration).SetEase(Ease::OutBack);
}

void AnimationUtility::DoAppearColor(Object& object, float appearingDuration, bool backward,
                                     Callback callback) {
  // Only the end value is given, so the fade runs from whatever alpha the image has now.
  TweenAlpha(object.Get<Image>(), backward ? 0 : 1, appearingDuration)
      .SetEase(Ease::OutBack)
      .OnComplete(std::move(callback));
}

void AnimationUtility::ThereAndBack(Tween (*tween)(Object&, Vec3, float), Object& object,
                                    Vec3 there, Vec3 back, float duration, Ease ease,
                                    Callback callback) {
  // Each leg takes the full duration and is eased by itself, so a duration of 0.1 gives 0.2
  // seconds in all. The callback comes after the return leg.
  Tween::Sequence(object)
      .Append(tween(object, there, duration).SetEase(ease))
      .Append(tween(object, back, duration).SetEase(ease))
      .OnComplete(std::move(callback));
}

void AnimationUtility::DoJump(Object& object, float height, float duration, Ease ease,
                              Callback callback) {
  // The place to land is read at the call, so the object should be at rest then.
  const Vec3 rest = object.LocalPosition();
  ThereAndBack(TweenLocalPosition, object, rest + Vec3(0, height, 0), rest, duration, ease,
               std::move(callback));
}

void AnimationUtility::DoBlink(Object& object, Vec3 scaleSize, float duration, Ease ease,
                               Callback callback) {
  ThereAndBack(TweenScale, object, scaleSize, object.scale, duration, ease, std::move(callback));
}

void AnimationUtility::BlinkTask(Pulse pulse, Object& object, DragAndDropComponent& drag,
                                 float blinksDuration, int timeBetweenBlinks,
                                 CancellationToken token) {
  // The owner runs the loop, while the item and its drag component are passed on as Refs that the
  // loop can test.
  owner_->Spawn(
      PulseLoop(pulse, object, drag, blinksDuration, timeBetweenBlinks, std::move(token)));
}

Task<> AnimationUtility::PulseLoop(Pulse pulse, Ref<Object> object, Ref<DragAndDropComponent> drag,
                                   float blinksDuration, int timeBetweenBlinks,
                                   CancellationToken token) {
  while (true) {
    // Waiting comes first, so the first pulse plays one interval after the entrance. The loop does
    // not wait for a pulse to finish: with a blinksDuration of 0.1 a pulse lasts 200 ms, and the
    // interval should be longer than that.
    co_await Milliseconds(timeBetweenBlinks, token);
    // Either object may have been destroyed during the wait, so both are tested after it.
    if (!object || !drag) co_return;
    // While canBlinks is false, as during a drag, the round is skipped but the loop lives on.
    if (drag->canBlinks) Blink(pulse, *object, drag->GetSizeDelta(), blinksDuration);
  }
}

void AnimationUtility::Blink(Pulse pulse, Object& object, Vec2 scale, float blinksDuration,
                             float factor) {
  // ThereAndBack takes a plain function pointer, so this adapter to the Vec2 of TweenSize must
  // stay without captures.
  const auto tweenSize = [](Object& element, Vec3 size, float seconds) {
    return TweenSize(element, Vec2(size), seconds);
  };
  // The resting size comes from the caller and is not read from the object, so a pulse begun
  // during another one does not add to its growth. With factor 1.1, a size of 200 by 100 goes to
  // 220 by 110 and back.
  const Vec3 rest(scale, 0);
  if (pulse == Pulse::Element) {
    ThereAndBack(tweenSize, object, rest * factor, rest, blinksDuration, Ease::OutQuad, {});
  } else {
    ThereAndBack(TweenScale, object, rest * factor, rest, blinksDuration, Ease::OutQuad, {});
  }
}

void AnimationUtility::Blink(Object& object, float blinksDuration) {
  // Here the resting scale is whatever the object has at the call.
  DoBlink(object, object.scale * 1.1f, blinksDuration, Ease::OutQuad);
}

void AnimationUtility::WrongAnswer(TypeOfWrongAnswer typeOfWrongAnswer, Object& object, float val,
                                   float duration, int times, Callback callback) {
  // A cancelled source means that a shake is running or that Cancel was called. The callback is
  // dropped as well.
  if (tokenSource.Cancelled()) return;
  tokenSource.Cancel();
  switch (typeOfWrongAnswer) {
    case TypeOfWrongAnswer::Slide:
      return WrongAnswerSlide(object, val, duration, times, std::move(callback));
    case TypeOfWrongAnswer::Rotate:
      return WrongAnswerRotation(object, val, duration, times, std::move(callback));
  }
  // Reached only by a value outside the enum.
  throw std::out_of_range("typeOfWrongAnswer");
}

void AnimationUtility::WrongAnswerSlide(Object& object, float x, float duration, int times,
                                        Callback callback) {
  // The resting place is copied before the first swing, so that all three swings are measured from
  // it. The other captures are references, which works because Shake calls swing only before it
  // returns.
  const auto swing = [&, rest = object.LocalPosition()](float side, float seconds) {
    return TweenLocalPosition(object, rest + Vec3(side * x, 0, 0), seconds);
  };
  Shake(object, swing, duration, times, std::move(callback));
}

void AnimationUtility::WrongAnswerRotation(Object& object, float angle, float duration, int times,
                                           Callback callback) {
  // Unlike the slide, this adds no starting pose: the angles passed on are -angle, angle and 0.
  const auto swing = [&](float side, float seconds) {
    return TweenRotation(object, side * angle, seconds);
  };
  Shake(object, swing, duration, times, std::move(callback));
}

void AnimationUtility::Shake(Object& object, const std::function<Tween(float, float)>& swing,
                             float duration, int times, Callback callback) {
  // The middle swing covers twice the distance in twice the time, which keeps the pace even. One
  // cycle lasts twice the duration: 0.3 gives 0.15 + 0.3 + 0.15 = 0.6 seconds. The renewal of the
  // source is registered ahead of the caller's callback.
  Tween::Sequence(object)
      .Append(swing(-1, duration * 0.5f))
      .Append(swing(1, duration))
      .Append(swing(0, duration * 0.5f))
      .SetLoops(times)
      .OnComplete(owner_->Bind([this] { tokenSource = {}; }))
      .OnComplete(std::move(callback));
}

void AnimationUtility::ArcMovement(Object& object, Vec3 endPoint, float height, float duration,
                                   float arcPosT, int resolution, Ease ease, Callback callback) {
  // The path's middle point lies at share arcPosT of the straight line, raised by height. From (0,
  // 0) to (10, 0) with 0.5 and a height of 10 it is (5, 10).
  const Vec3 lifted = glm::mix(object.LocalPosition(), endPoint, glm::clamp(arcPosT, 0.0f, 1.0f)) +
                      Vec3(0, height, 0);
  TweenLocalPath(object, {lifted, endPoint}, resolution, duration)
      .SetEase(ease)
      .OnComplete(std::move(callback));
}

void AnimationUtility::BackwardSkeletalAnimation(std::shared_ptr<TrackEntry> entry,
                                                 UiSkeleton& skeleton, float speed,
                                                 Callback callback) {
  // Run by the skeleton and not by owner_, since the skeleton is what each step touches.
  skeleton.Spawn(PlayBackwards(std::move(entry), skeleton, speed, std::move(callback)));
}
