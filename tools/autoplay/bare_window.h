#pragma once

#include <string>

#include "engine/base/math.h"

namespace autoplay {

/// One of the kernel's figures about a process, such as "VmRSS:".
double ProcessBytes(std::string_view key, const std::string& process = "self");

/// Launches the game and a bare window in turns, and prints how long each takes to its first
/// picture, and `peakBytes` beside the bare window's memory. Throws when one shows no picture.
void CompareWithBareWindow(engine::Vec2 screen, double peakBytes);

}  // namespace autoplay
