/*
 * Turns SDL's events into the engine's input events, with the left mouse button and touch screens
 * sharing one path. Pump drains SDL's queue into Handle, which flips positions so that y grows
 * upward and passes them to Touch. There a pointer holds a small number from its press to its
 * release, unless a switch to or from the background clears them all.
 */
#include "desktop/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {

using engine::Vec2;
using Kind = engine::InputEvent::Kind;

SdlInput::SdlInput() {
  // SDL would report each touch a second time, as the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

void SdlInput::Pump(Vec2 screenSize) {
  // A signal does not end the wait, so it is kept short.
  constexpr int kWaitMilliseconds = 100;
  // Given null, SDL leaves the event that ends the wait in its queue, for the loop below to
  // handle.
  if (inBackground_) SDL_WaitEventTimeout(nullptr, kWaitMilliseconds);
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event, screenSize);
}

void SdlInput::Handle(const SDL_Event& event, Vec2 screenSize) {
  // On a screen 720 high, a mouse y of 20 becomes 700.
  const auto mouse = [&](Kind kind, int x, int y) {
    Touch(kind, {SDL_MOUSE_TOUCHID, 0}, {x, screenSize.y - static_cast<float>(y)});
  };
  const auto finger = [&](Kind kind) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    // Fingers on a touchpad move the mouse; they are not on the picture.
    if (SDL_GetTouchDeviceType(touch.touchId) > SDL_TOUCH_DEVICE_DIRECT) return;
    // SDL gives finger positions as fractions of the window, hence the scaling.
    Touch(kind, {touch.touchId, touch.fingerId}, Vec2(touch.x, 1 - touch.y) * screenSize);
  };

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      return mouse(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, event.button.x,
                   event.button.y);
    case SDL_MOUSEMOTION:
      // Motion with no button held goes no further than Touch, which finds no number for it.
      return mouse(Kind::Move, event.motion.x, event.motion.y);
    case SDL_FINGERDOWN:
      return finger(Kind::Press);
    case SDL_FINGERMOTION:
      return finger(Kind::Move);
    case SDL_FINGERUP:
      return finger(Kind::Release);
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) Push({Kind::BackKey});
      return;
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          return SetInBackground(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          return SetInBackground(false);
      }
  }
}

void SdlInput::Touch(Kind kind, Pointer pointer, Vec2 position) {
  auto finger = std::ranges::find(fingers_, std::optional(pointer));
  if (finger == fingers_.end()) {
    if (kind != Kind::Press) return;
    // With 0 and 1 down, lifting 0 empties its place: the next press takes 0, while 1 keeps its
    // number.
    finger = std::ranges::find(fingers_, std::optional<Pointer>());
    if (finger == fingers_.end()) finger = fingers_.emplace(finger);
    *finger = pointer;
  }
  Push({kind, position, static_cast<int>(finger - fingers_.begin())});
  if (kind == Kind::Release) finger->reset();
}

void SdlInput::SetInBackground(bool inBackground) {
  // Several window events can report the same state; only a change is pushed.
  if (inBackground == inBackground_) return;
  inBackground_ = inBackground;
  fingers_.clear();
  Push({inBackground ? Kind::Background : Kind::Foreground});
}

}  // namespace desktop
