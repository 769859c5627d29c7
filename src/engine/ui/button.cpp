/*
 * Makes objects touchable and shrinks a button while it is pressed. A press sets the depth to 1,
 * Affect turns the depth into a scale, and OnAnimate brings it back to 0 once the button is no
 * longer held.
 */
#include "engine/ui/button.h"

#include "engine/tween/ease.h"

namespace engine {

LUMO_COMPONENT(EventTrigger);
LUMO_COMPONENT(Button);

void EventTrigger::OnPlaced() {
  // A touch area already there is left as it is.
  if (object().Find<TouchArea>()) return;
  Graphic* graphic = object().Find<Graphic>();
  (graphic ? *graphic : object().Add<TouchArea>()).takesTouches = true;
}

void Button::Describe(Fields& fields) {
  EventTrigger::Describe(fields);
  fields("pressedScale", pressedScale);
}

void Button::Affect(ViewState& state) const {
  // Views not meant for drawing keep the full size.
  if (depth_ <= 0 || !state.forDrawing) return;
  // On the way back OutBack carries the scale a little past 1 before it settles.
  const float scale = glm::mix(pressedScale, 1.0f, Eased(Ease::OutBack, 1 - depth_));
  state.toWorld = state.toWorld * Affine::Of({0, 0}, 0, Vec2(scale));
}

void Button::OnPointerPressed(const PointerEvent& event) {
  held_ = true;
  depth_ = 1;
  EventTrigger::OnPointerPressed(event);
}

void Button::OnAnimate(float seconds) {
  constexpr float kRecoverySeconds = 0.25f;
  if (!held_) depth_ = std::max(depth_ - seconds / kRecoverySeconds, 0.0f);
}

// Without this, a button disabled while held would come back shrunk.
void Button::OnDisable() {
  held_ = false;
  depth_ = 0;
}

}  // namespace engine
