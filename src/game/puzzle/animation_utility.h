#pragma once

#include "game/core/engine.h"

class DragAndDropComponent;

namespace engine {
class TrackEntry;
class UiSkeleton;
}  // namespace engine

/// The game's stock effects. It is a member of the component that owns it, which its running
/// effects keep in memory: `AnimationUtility animationUtility{this};`. Durations are seconds, waits
/// milliseconds.
class AnimationUtility {
 public:
  enum class TypeOfWrongAnswer { Slide, Rotate };
  friend constexpr std::string_view EnumNames(TypeOfWrongAnswer) { return "Slide Rotate"; }

  /// What a pulse changes: the local scale, or the size of the rect.
  enum class Pulse { Transform, Element };

  explicit AnimationUtility(Component* owner) : owner_(owner) {}

  /// Ends the pulse loops, and refuses shakes until the next `DoAppear` or `DoSlide`.
  void Cancel() { tokenSource.Cancel(); }

  void DoAppear(Object& object, DragAndDropComponent& drag, float appearingDuration,
                float blinksDuration, int timeBetweenBlinks);
  void DoAppearScale(Object& object, float appearingDuration);
  void DoAppearColor(Object& object, float appearingDuration, bool backward = false,
                     Callback callback = {});
  void DoJump(Object& object, float height, float duration, Ease ease = Ease::OutBack,
              Callback callback = {});
  void DoBlink(Object& object, Vec3 scaleSize, float duration, Ease ease = Ease::OutBack,
               Callback callback = {});
  void DoSlide(Object& object, DragAndDropComponent& drag, float appearingDuration,
               float blinksDuration, int timeBetweenBlinks, Vec3 endPosition,
               Vec3 startPosition = Vec3(0));

  /// Pulses a waiting item until the token is cancelled, or the item or its drag component is gone.
  void BlinkTask(Pulse pulse, Object& object, DragAndDropComponent& drag, float blinksDuration,
                 int timeBetweenBlinks, CancellationToken token);
  /// Grows by `factor` from the resting `scale`, and comes back.
  void Blink(Pulse pulse, Object& object, Vec2 scale, float blinksDuration = 0.1f,
             float factor = 1.1f);
  void Blink(Object& object, float blinksDuration = 0.1f);

  /// Dropped, with its callback, while a shake runs.
  void WrongAnswer(TypeOfWrongAnswer typeOfWrongAnswer, Object& object, float val, float duration,
                   int times, Callback callback = {});
  void WrongAnswerSlide(Object& object, float x, float duration, int times, Callback callback = {});
  void WrongAnswerRotation(Object& object, float angle, float duration, int times,
                           Callback callback = {});

  void ArcMovement(Object& object, Vec3 endPoint, float height = 10, float duration = 0.3f,
                   float arcPosT = 0.5f, int resolution = 10, Ease ease = Ease::Linear,
                   Callback callback = {});
  void BackwardSkeletalAnimation(std::shared_ptr<TrackEntry> entry, UiSkeleton& skeleton,
                                 float speed, Callback callback = {});

 private:
  void PulseAfter(const Tween& entrance, Pulse pulse, Object& object, DragAndDropComponent& drag,
                  float blinksDuration, int timeBetweenBlinks);
  Task<> PulseLoop(Pulse pulse, Ref<Object> object, Ref<DragAndDropComponent> drag,
                   float blinksDuration, int timeBetweenBlinks, CancellationToken token);
  void ThereAndBack(Tween (*tween)(Object&, Vec3, float), Object& object, Vec3 there, Vec3 back,
                    float duration, Ease ease, Callback callback);
  void Shake(Object& object, const std::function<Tween(float side, float seconds)>& swing,
             float duration, int times, Callback callback);

  Component* owner_;
  /// Cancelled, it also marks a running shake.
  CancellationSource tokenSource;
};

using TypeOfWrongAnswer = AnimationUtility::TypeOfWrongAnswer;
