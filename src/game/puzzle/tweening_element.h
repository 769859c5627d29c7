#pragma once

#include "game/core/engine.h"

/// One channel of a `TweeningElement`.
struct DoVector {
  void Describe(Fields& fields) {
    fields("duration", duration, kChildsWatch)("vector3", vector3)("start", start);
  }

  float duration = 0.3f;
  Vec3 vector3{0};  ///< The END value.
  Vec3 start{0};
};

/// A handle is empty when its channel takes no part.
struct TweeningElementTweens {
  Tween position;
  Tween scale;
  Tween rotation;
};

/// How an element looks at the START and at the END of an animation. Of a rotation, z counts.
struct TweeningElement {
  void Describe(Fields& fields);

  void DoStart() const { DoStartTweens(); }
  void DoEnd() const { DoEndTweens(); }
  TweeningElementTweens DoStartTweens() const { return Play(&DoVector::start, 1); }
  TweeningElementTweens DoEndTweens() const { return Play(&DoVector::vector3, 1); }
  /// Both land at the next update of the tweens.
  void SetStart() const { Play(&DoVector::start, 0); }
  void SetEnd() const { Play(&DoVector::vector3, 0); }

  // For building scenes.
  void SetDuration(float f) { position.duration = rotation.duration = scale.duration = f; }
  void SaveStart() { Save(&DoVector::start); }
  void SaveEnd() { Save(&DoVector::vector3); }
  void Multiply() { scale.start *= 0.8f; }

  Ref<Object> target;
  bool actPos = false;
  bool actRot = false;
  bool actScale = false;
  Ease ease = Ease::OutBack;
  DoVector position;
  DoVector rotation;
  DoVector scale;

 private:
  TweeningElementTweens Play(Vec3 DoVector::*look, float timeShare) const;
  void Save(Vec3 DoVector::*look);
};

struct TweeningArray {
  void Describe(Fields& fields) { fields("tweenings", tweenings); }

  std::vector<TweeningElement> tweenings;
};
