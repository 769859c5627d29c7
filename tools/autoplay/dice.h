#pragma once

#include <cstdint>
#include <random>

#include "engine/base/frame.h"

namespace autoplay {

/// The test player's own chance, which leaves the game's alone.
class Dice {
 public:
  /// One seed gives each `stream` other throws.
  Dice(std::uint32_t seed, std::uint32_t stream) {
    std::seed_seq seeds{seed, stream};
    generator_.seed(seeds);
  }

  double Between(double least, double beyond) {
    return least + (beyond - least) * generator_() * 0x1p-32;
  }
  int Below(std::size_t beyond) { return static_cast<int>(Between(0, beyond)); }
  bool Chance(double probability) { return Between(0, 1) < probability; }
  template <class List>
  auto Pick(const List& items) {
    return items[Below(std::size(items))];
  }
  /// Anywhere on the screen.
  engine::Vec2 Point() {
    return engine::ScreenPixels() * engine::Vec2{Between(0, 1), Between(0, 1)};
  }

 private:
  std::mt19937 generator_;
};

}  // namespace autoplay
