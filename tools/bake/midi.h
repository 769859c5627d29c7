#pragma once

#include <string>

namespace bake {

/// How long the notes and rests of a file from abc2midi last.
double MidiSeconds(const std::string& midi);

/// The same music with some seconds of nothing after it, in which the last notes can ring out.
std::string WithRoomToRing(const std::string& midi);

}  // namespace bake
