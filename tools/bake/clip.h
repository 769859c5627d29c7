#pragma once

#include "bake/system.h"

namespace bake {

inline constexpr int kSampleRate = 44100;

/// Sound in memory. A frame is one sample for each channel.
struct Clip {
  /// Reads and writes bare 32-bit floats.
  static Clip Load(const fs::path& file, int channels);
  void Save(const fs::path& file) const;

  size_t frames() const { return samples.size() / channels; }
  float Peak() const;
  /// In LUFS. A clip too brief for the standard's window is measured over what the ear sums.
  double Loudness() const;

  void Amplify(double factor);
  void MixIn(const Clip& other);
  void MakeMono();
  /// Drops the silence at both ends and lets the end fade.
  void Trim();
  /// Lets a longer clip die away over the last third of `length` frames.
  void FadeOutBy(size_t length);
  /// Cuts to `length` frames and adds what rang past them onto the start.
  void FoldTail(size_t length);
  /// Fades the end into the start, which shortens the clip by the overlap.
  void CrossFadeEnds();

  int channels = 1;
  std::vector<float> samples;
};

}  // namespace bake
