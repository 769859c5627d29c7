#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

/// Calls what the scene has bound when its object is pressed or clicked. Its object's graphic takes
/// touches; without one, its rect does.
class EventTrigger : public Visual, public PressHandler, public ClickHandler {
 public:
  void Describe(Fields& fields) override { fields("onPress", onPress)("onClick", onClick); }
  void OnPointerPressed(const PointerEvent&) override { onPress(); }
  void OnPointerClicked(const PointerEvent&) override { onClick(); }

  SceneEvent onPress;
  SceneEvent onClick;

 protected:
  void OnPlaced() override;
};

/// An event trigger that gives way under the finger. Only its look does: the object's scale stays
/// free for the game's tweens.
class Button : public EventTrigger, public ReleaseHandler {
 public:
  void Describe(Fields& fields) override;
  void Affect(ViewState& state) const override;
  void OnPointerPressed(const PointerEvent& event) override;
  void OnPointerReleased(const PointerEvent&) override { held_ = false; }

  float pressedScale = 0.9f;

 protected:
  void OnAnimate(float seconds) override;
  void OnDisable() override;

 private:
  bool held_ = false;
  float depth_ = 0;  ///< 1 when pressed, back to 0 afterwards.
};

}  // namespace engine
