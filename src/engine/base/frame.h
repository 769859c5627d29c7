#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace engine {

/// Seconds since the frame before, at most 0.1.
float FrameTime();
/// The sum of all frame times so far.
double PlayTime();
std::int64_t FrameNumber();
/// The device's calendar clock.
std::int64_t UnixMilliseconds();
Vec2 ScreenPixels();

/// From `least` up to but without `beyond`; `least` when there is nothing between.
int RandomInt(int least, int beyond);
float RandomFloat(float least, float most);

template <class List>
const auto& RandomItem(const List& items) {
  return items.at(RandomInt(0, static_cast<int>(items.size())));
}

}  // namespace engine
