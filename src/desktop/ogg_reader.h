#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/ports/speaker.h"

struct OggVorbis_File;

namespace desktop {

/// Decodes an Ogg Vorbis file that lies in memory, a piece at a time.
class OggReader {
 public:
  /// None when the bytes are not one mono or stereo stream.
  static std::unique_ptr<OggReader> Open(const engine::SoundFile& sound);
  ~OggReader();

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  /// Of all channels together.
  std::int64_t SampleCount() const { return sampleCount_; }
  float Seconds() const { return static_cast<float>(sampleCount_) / (channels_ * rate_); }

  /// Fills `samples`, interleaved, and gives how many it wrote: fewer only at the end of a sound
  /// that does not loop, or where the file is damaged.
  std::size_t Read(std::span<std::int16_t> samples, bool loop);

 private:
  explicit OggReader(engine::SoundFile sound);
  static std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* reader);
  static int Seek(void* reader, std::int64_t offset, int whence);
  static long Tell(void* reader);

  engine::SoundFile sound_;
  std::size_t position_ = 0;
  std::unique_ptr<OggVorbis_File> file_;
  int channels_ = 0;
  int rate_ = 0;
  std::int64_t sampleCount_ = 0;
};

}  // namespace desktop
