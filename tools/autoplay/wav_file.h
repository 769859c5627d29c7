#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace autoplay {

/// Stereo sound of 16 bits, written as it comes.
class WavFile {
 public:
  /// Throws when the file cannot be written, as `Flush` does.
  WavFile(std::string path, int rate);

  /// Left and right in turn.
  void Append(std::span<const std::int16_t> samples);
  /// Brings the header up to date.
  void Flush();

 private:
  std::string path_;
  std::ofstream file_;
  std::uint32_t rate_;
  std::uint32_t bytes_ = 0;
};

}  // namespace autoplay
