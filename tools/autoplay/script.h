#pragma once

#include <functional>
#include <string>
#include <vector>

#include "autoplay/hand.h"
#include "autoplay/photographer.h"
#include "autoplay/player.h"

namespace autoplay {

/// What the steps of a script work with.
struct Cast {
  Tablet& tablet;
  Hand& hand;
  Player& player;
  Monkey& monkey;
  Photographer& photographer;
};

/// Readable steps, one on a line; docs/testing.md lists them.
class Script {
 public:
  using Action = std::function<void(const Cast&)>;

  /// Throws `std::runtime_error`, naming the line, for a step that it cannot read.
  explicit Script(const std::string& path);
  /// Throws `Failure`, naming the line, for a step that fails.
  void Play(const Cast& cast) const;

 private:
  struct Step {
    std::string line;  ///< "file:3: tap Close"
    Action action;
  };

  std::vector<Step> steps_;
};

}  // namespace autoplay
