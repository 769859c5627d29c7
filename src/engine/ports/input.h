#pragma once

#include <vector>

#include "engine/base/math.h"

namespace engine {

struct InputEvent {
  enum class Kind { Press, Move, Release, BackKey, Background, Foreground };

  Kind kind;
  Vec2 position{0};  ///< Pixels from the lower left corner.
  int finger = 0;
};

class Input {
 public:
  virtual ~Input() = default;
  /// What has happened since the last call, oldest first.
  virtual std::vector<InputEvent> Take() = 0;
};

/// An input that is fed by hand: by a window's event loop, a test or the test player.
class InputQueue : public Input {
 public:
  void Push(const InputEvent& event) { events_.push_back(event); }
  std::vector<InputEvent> Take() override {
    std::vector<InputEvent> taken;
    taken.swap(events_);
    return taken;
  }

 private:
  std::vector<InputEvent> events_;
};

}  // namespace engine
