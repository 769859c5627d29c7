#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.h"

namespace engine {

/// The bytes of an Ogg Vorbis file, mono or stereo. The speaker keeps them for as long as it needs.
using SoundFile = std::shared_ptr<const std::string>;

struct VoiceSettings {
  /// In world units. Volume halves with each doubling of the distance between the two limits.
  struct Place {
    Vec3 position{0};
    float minDistance = 1;
    float maxDistance = 500;

    bool operator==(const Place&) const = default;
  };

  float volume = 1;
  float pitch = 1;  ///< Also the speed.
  bool loop = false;
  int priority = 128;          ///< When voices run out, the highest number gives way.
  std::optional<Place> place;  ///< None for a sound that comes from nowhere.

  bool operator==(const VoiceSettings&) const = default;
};

/// One playing of a sound, which stops when this is destroyed. It must not outlive its speaker.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void Apply(const VoiceSettings& settings) = 0;
  /// Neither pausing nor resuming brings back a voice that has ended.
  virtual void SetPaused(bool paused) = 0;
  /// Has played to its end, or has given way to another.
  virtual bool Ended() const = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;

  /// None when the bytes are no sound, or when every voice is taken by a more important one.
  virtual std::unique_ptr<Voice> Play(const SoundFile& sound, const VoiceSettings& settings) = 0;
  /// 0 when the bytes are no sound.
  virtual float Seconds(const SoundFile& sound) = 0;
  virtual void SetListenerPosition(Vec3 position) = 0;
  /// Holds every voice where it is, while the app is in the background.
  virtual void SetSuspended(bool suspended) = 0;
  /// Once a frame: feeds the long sounds.
  virtual void Poll() = 0;
};

}  // namespace engine
