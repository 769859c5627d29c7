#pragma once

#include <list>

#include "engine/ui/image.h"
#include "game/core/engine.h"

/// From and to. The same object twice asks for a tap.
using HintPair = std::pair<Ref<Object>, Ref<Object>>;

/// What the hint hand should show. The games register their moves here, and pause the hints while
/// the child is busy.
class HintTarget {
 public:
  static void AddTargetTuple(const HintPair& pair) { targetsTuple->push_back(pair); }
  static void AddSingleTarget(Object& t) { AddTargetTuple({t, t}); }
  /// Both remove the first equal pair, if there is one.
  static void RemoveTupleTarget(const HintPair& pair);
  static void RemoveSingleTarget(const Ref<Object>& t) { RemoveTupleTarget({t, t}); }
  static void ClearTargetsQueue() { targetsTuple->clear(); }
  static void Wait(bool val);
  /// Waits until the hints are not paused, then until there is one. It stays in the list.
  static Task<HintPair> GetTargetTuple();

  static inline Static<std::list<HintPair>> targetsTuple;
  static inline Static<bool> waitValue;
  static inline StaticEvent<> DisableHint;
  static inline StaticEvent<> EnableHint;
};

/// The hand that shows the first registered move, again and again.
class HandHint : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("animationDuration", animationDuration, kChildsWatch)("delayHint", delayHint,
                                                                 kChildsWait)("image", image);
  }
  void Disable();
  void Enable();

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  Task<> Routine(CancellationToken token);

  float animationDuration = 1.5f;
  int delayHint = 1;  ///< Milliseconds.
  Ref<Image> image;
  CancellationSource cancellationTokenSource;
  Tween sequence;
};
