#pragma once

#include "engine/assets/asset.h"
#include "engine/base/math.h"

// Each play operation gives an audio code, which names that sound from then on. A code that is no
// longer tracked is ignored. Volumes run from 0 to 1.
namespace TesselUtils::SoundManager::Audio {

using ClipAsset = engine::Asset<engine::AudioClip>;

/// The saved settings of the two channels.
class IAudioController {
 public:
  virtual ~IAudioController() = default;
  virtual void SetSoundEnabled(bool isEnable) = 0;
  virtual void SetMusicEnabled(bool isEnabled) = 0;
  virtual void SetSoundVolume(float volume) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool IsSoundEnabled() const = 0;
  virtual bool IsMusicEnabled() const = 0;
  virtual float SoundVolume() const = 0;
  virtual float MusicVolume() const = 0;
};

/// The sound channel.
class IAudioPlayer {
 public:
  virtual ~IAudioPlayer() = default;
  virtual int PlayAudioClip2D(const ClipAsset& clip, float volumeProportion = 1,
                              bool looped = false) = 0;
  virtual int PlayAudioClip3D(const ClipAsset& clip, engine::Vec3 position, float maxSoundDistance,
                              float volumeProportion = 1, bool looped = false) = 0;
  virtual void StopPlayingClip(int audioCode) = 0;
  virtual bool IsAudioClipCodePlaying(int audioCode) const = 0;
  virtual void SetAudioListenerToPosition(engine::Vec3 position) = 0;
  virtual void SetSourcePositionTo(int audioCode, engine::Vec3 destinationPos) = 0;
};

/// The music channel, where everything loops.
class IMusicPlayer {
 public:
  virtual ~IMusicPlayer() = default;
  virtual int PlayMusicClip(const ClipAsset& clip, float volumeProportion = 1) = 0;
  virtual void StopPlayingMusicClip(int audioCode) = 0;
  virtual void PausePlayingClip(int audioCode) = 0;
  virtual void ResumeClipIfInPause(int audioCode) = 0;
  virtual bool IsMusicClipCodePlaying(int audioCode) const = 0;
};

}  // namespace TesselUtils::SoundManager::Audio
