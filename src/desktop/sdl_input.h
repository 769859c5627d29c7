#pragma once

#include <cstdint>
#include <optional>

#include "engine/ports/input.h"

union SDL_Event;

namespace desktop {

/// Turns what happens to the window into what would happen to a device.
class SdlInput : public engine::InputQueue {
 public:
  SdlInput();

  /// Handles the events that have come. In the background it first waits a little for one.
  void Pump(engine::Vec2 screenSize);
  void Handle(const SDL_Event& event, engine::Vec2 screenSize);

  bool InBackground() const { return inBackground_; }
  /// The window was closed, or the process was asked to end.
  bool Closed() const { return closed_; }

 private:
  /// The mouse, or a finger on a touch screen.
  struct Pointer {
    std::int64_t device;
    std::int64_t id;

    bool operator==(const Pointer&) const = default;
  };

  void Touch(engine::InputEvent::Kind kind, Pointer pointer, engine::Vec2 position);
  void SetInBackground(bool inBackground);

  std::vector<std::optional<Pointer>> fingers_;  ///< By number; a press takes the lowest free one.
  bool inBackground_ = false;
  bool closed_ = false;
};

}  // namespace desktop
