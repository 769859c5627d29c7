#pragma once

#include "engine/ui/image.h"
#include "game/puzzle/tweening_element.h"

/// Sends bubbles across the screen, along four lanes in turn.
class DanceBubbleGenerator : public Component {
 public:
  void Describe(Fields& fields) override;
  /// Pops a bubble's image out, and then removes the bubble.
  void Hide(Object& rect);

 protected:
  void OnEnable() override;
  void OnDisable() override { tokenSource.Cancel(); }

 private:
  Task<> Routine(CancellationToken token);
  int index() { return _curIndex++ % 4; }

  Ref<Object> parent;
  std::vector<Ref<Object>> templates;
  /// The lanes. Here and in `hideTweening`, the end of the position channel removes the bubble.
  std::vector<TweeningElement> tweenings;
  TweeningElement hideTweening;
  int _curIndex = 0;
  int delayBetweenBubbles = 0;  ///< Milliseconds.
  CancellationSource tokenSource;
};

/// A bubble that carries a dance move.
class DanceBubbleController : public Component {
 public:
  void Describe(Fields& fields) override;
  void Click();

  static inline StaticEvent<const std::string&> actionSetAnim;

 private:
  std::string animationName;
  std::vector<Asset<AudioClip>> audioClips;
  Ref<DanceBubbleGenerator> generator;
  Ref<Object> particles;
  Ref<Image> image;  ///< On a child of the bubble's root.
};
