#pragma once

#include "game/core/engine.h"

/// One step of a mini-game scene. The runner copies it, and destroys the copy when it completes.
class MiniGameLogicElementBase : public Component {
 public:
  virtual void Init() = 0;

  /// Set by the runner; called once, with the step's own object.
  CallbackOf<Object&> OnComplete;

 protected:
  void Complete() { OnComplete(object()); }
};

/// A step that the child plays.
class MiniGameLogicElement : public MiniGameLogicElementBase {
 public:
  static inline StaticEvent<> ActionOnEndGameLevel;

 protected:
  void EndGameLevel();
};

/// Plays its steps one after another, and then asks for the next scene.
class MiniGameLogic : public Component {
 public:
  void Describe(Fields& fields) override { fields("elements", elements); }
  /// While the step at position i runs, i + 1.
  int CurrentElementIndex() const { return currentElementIndex; }

 protected:
  void OnEnable() override;

 private:
  Task<> Begin();
  void CreateStep();
  void OnStepComplete(Object& step);

  std::vector<Ref<MiniGameLogicElementBase>> elements;
  int currentElementIndex = 0;
};
