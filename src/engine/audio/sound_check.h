#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The longest sound that the game plays, in seconds: its music lasts a minute or so, and a clip
/// is waited for to its end.
inline constexpr double kLongestSound = 30 * 60;

/// What is wrong with the bytes of an Ogg Vorbis file, or nothing when they are one stream of one
/// link, mono or stereo, of at most `kLongestSound`. Only the pages' headers and the first packet
/// are read, so that a decoder never meets a file that would make it read every link or allocate
/// for each: the work is one pass over the bytes, and the memory none.
std::string SoundFault(std::string_view bytes);

}  // namespace engine
