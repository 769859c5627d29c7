#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/base/statics.h"
#include "engine/scene/object.h"
#include "game/core/audio_interfaces.h"
#include "game/core/savable_value.h"

namespace TesselUtils::SoundManager::Audio {

/// On the object "AUDIO", which holds the sources and survives scene loads.
class AudioPresenter : public engine::Component {
 public:
  engine::Ref<engine::AudioListener> AudioListener;

 protected:
  void OnCreate() override { object().KeepAcrossScenes(); }
};

/// The one sound manager. Every sound gets a source of its own, which the first play operation
/// after its end destroys.
class AudioController : public IAudioController, public IAudioPlayer, public IMusicPlayer {
 public:
  AudioController();

  void SetSoundEnabled(bool isEnable) override;
  void SetMusicEnabled(bool isEnabled) override;
  void SetSoundVolume(float volume) override;
  void SetMusicVolume(float volume) override;
  bool IsSoundEnabled() const override { return soundEnabled.Value(); }
  bool IsMusicEnabled() const override { return musicEnabled.Value(); }
  float SoundVolume() const override { return soundVolume.Value(); }
  float MusicVolume() const override { return musicVolume.Value(); }

  /// Destroys the object "AUDIO" with all its sources.
  virtual void Dispose();

  int PlayAudioClip2D(const ClipAsset& clip, float volumeProportion = 1,
                      bool looped = false) override;
  int PlayAudioClip3D(const ClipAsset& clip, engine::Vec3 position, float maxSoundDistance,
                      float volumeProportion = 1, bool looped = false) override;
  void StopPlayingClip(int audioCode) override;
  bool IsAudioClipCodePlaying(int audioCode) const override;
  void SetAudioListenerToPosition(engine::Vec3 position) override;
  void SetSourcePositionTo(int audioCode, engine::Vec3 destinationPos) override;

  int PlayMusicClip(const ClipAsset& clip, float volumeProportion = 1) override;
  void StopPlayingMusicClip(int audioCode) override { StopPlayingClip(audioCode); }
  void PausePlayingClip(int audioCode) override { SetPaused(audioCode, true); }
  void ResumeClipIfInPause(int audioCode) override { SetPaused(audioCode, false); }
  bool IsMusicClipCodePlaying(int audioCode) const override {
    return IsAudioClipCodePlaying(audioCode);
  }

 private:
  struct AudioSourceData {
    engine::Ref<engine::AudioSource> Source;
    int AudioCode = 0;
    bool IsMusic = false;
    bool Is3Dsound = false;
    engine::Vec3 SourceRequestedPos{0};
    float RequestedVolume = 1;  ///< Before the channel's settings.
    bool OnPause = false;
    engine::Ref<engine::Object> CachedTransform;  ///< A 3D sound's own object.

    bool Playing() const { return Source && Source->IsPlaying(); }
    void DestroySource() const;
  };

  engine::AudioSource& AddFlatSource(bool looped);
  /// Gives the sound its code and its volume, and starts it.
  int Start(const ClipAsset& clip, AudioSourceData data);
  void ReclaimEndedSources();
  void ApplyVolume(const AudioSourceData& data) const;
  void ApplyChannelVolume(bool music) const;
  void SetPaused(int audioCode, bool paused);

  SavableValue<bool> soundEnabled{"SoundManager.Audio.AudioController.soundEnabled", true};
  SavableValue<bool> musicEnabled{"SoundManager.Audio.AudioController.musicEnabled", true};
  SavableValue<float> soundVolume{"SoundManager.Audio.AudioController.soundVolume", 1};
  SavableValue<float> musicVolume{"SoundManager.Audio.AudioController.musicVolume", 1};
  std::map<int, AudioSourceData> sourceMedia;
  engine::Ref<AudioPresenter> presenter;
  int audioCodeIndex = 0;
};

/// Makes a new sound manager when it is created.
class AudioManager : public engine::Component {
 public:
  static inline engine::Static<std::shared_ptr<AudioController>> audioController;

  /// `audioController`, made now if there is none.
  static const std::shared_ptr<AudioController>& ControllerOrNew();

 protected:
  void OnCreate() override { audioController = std::make_shared<AudioController>(); }
};

}  // namespace TesselUtils::SoundManager::Audio
