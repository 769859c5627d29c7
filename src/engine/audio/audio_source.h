#pragma once

#include <memory>
#include <vector>

#include "engine/ports/speaker.h"
#include "engine/scene/fields.h"

namespace engine {

/// Plays clips for as long as it is enabled. A change to a field is heard by the end of the frame.
class AudioSource : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Starts `clip` from its beginning, in place of what `Play` started before. Without a clip, or
  /// while the source is not running, nothing sounds.
  void Play();
  /// Plays a clip beside whatever else the source is playing, and never loops it.
  void PlayOnce(const Asset<AudioClip>& sound, float volumeScale = 1);
  void Stop();
  void Pause() { SetPaused(true); }
  void Resume() { SetPaused(false); }
  /// A paused source is not playing.
  bool IsPlaying() const;

  Asset<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnEnable = false;
  int priority = 128;    ///< 0 is the last to give way when there are too many sounds.
  bool spatial = false;  ///< Heard from the object's place, fading between the two distances.
  float minDistance = 1;
  float maxDistance = 500;

 protected:
  void OnEnable() override;
  void OnLayout() override;
  void OnDisable() override { Stop(); }

 private:
  struct Sound {
    bool once;
    float volumeScale;
    VoiceSettings settings;  ///< As the voice last got them.
    std::unique_ptr<Voice> voice;
  };

  void Start(const Asset<AudioClip>& sound, bool once, float volumeScale);
  VoiceSettings SettingsFor(bool once, float volumeScale) const;
  void SetPaused(bool paused);

  std::vector<Sound> sounds_;
  bool paused_ = false;
};

/// Where spatial sounds are heard from. Without one they are heard from the origin.
class AudioListener : public Component {
 protected:
  void OnLayout() override;
  void OnDisable() override;
};

/// In seconds; 0 for a clip that cannot be played.
float ClipLength(const Asset<AudioClip>& clip);

}  // namespace engine
