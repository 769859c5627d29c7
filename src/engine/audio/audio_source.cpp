/*
 * Each sound is a voice obtained from the speaker and owned by an entry of `sounds_`; removing the
 * entry is how a sound is stopped. The fields are turned into voice settings when a sound starts
 * and again at each layout, where only voices whose settings differ from the last ones hear of it.
 * One pause flag covers all sounds of a source.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "engine/scene/object.h"
#include "engine/services/services.h"

namespace engine {
namespace {

// The clip must not be null; callers check first.
SoundFile FileOf(const Asset<AudioClip>& clip) { return {clip, &clip->bytes}; }

}  // namespace

LUMO_COMPONENT(AudioSource);
LUMO_COMPONENT(AudioListener);

void AudioSource::Describe(Fields& fields) {
  fields("clip", clip)("volume", volume)("pitch", pitch)("loop", loop);
  fields("playOnEnable", playOnEnable)("priority", priority);
  fields("spatial", spatial)("minDistance", minDistance)("maxDistance", maxDistance);
  fields.Operation("Play", this, &AudioSource::Play).Operation("Stop", this, &AudioSource::Stop);
}

void AudioSource::Play() {
  // Sounds from `PlayOnce` stay. The earlier clip ends even when `Start` then finds nothing to
  // play.
  std::erase_if(sounds_, [](const Sound& sound) { return !sound.once; });
  Start(clip, false, 1);
}

void AudioSource::PlayOnce(const Asset<AudioClip>& sound, float volumeScale) {
  Start(sound, true, volumeScale);
}

void AudioSource::Start(const Asset<AudioClip>& sound, bool once, float volumeScale) {
  if (!sound || !Running()) return;
  // A new sound lifts the pause for all the others as well, since they share the flag. A call that
  // returned above leaves them paused.
  Resume();
  const VoiceSettings settings = SettingsFor(once, volumeScale);
  // Without a voice nothing is stored, so every entry can be used without a null check.
  if (auto voice = TheSpeaker().Play(FileOf(sound), settings)) {
    sounds_.push_back({once, volumeScale, settings, std::move(voice)});
  }
}

void AudioSource::Stop() {
  sounds_.clear();
  paused_ = false;
}

void AudioSource::SetPaused(bool paused) {
  if (std::exchange(paused_, paused) == paused) return;
  for (const Sound& sound : sounds_) sound.voice->SetPaused(paused);
}

bool AudioSource::IsPlaying() const {
  return !paused_ &&
         std::ranges::any_of(sounds_, [](const Sound& sound) { return !sound.voice->Ended(); });
}

VoiceSettings AudioSource::SettingsFor(bool once, float volumeScale) const {
  // A `volume` of 0.5 with a scale of 0.5 gives 0.25. The scale is kept with each sound so that
  // later changes to `volume` still respect it.
  VoiceSettings settings{volume * volumeScale, pitch, loop && !once, priority};
  if (spatial) settings.place = {object().WorldPosition(), minDistance, maxDistance};
  return settings;
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnLayout() {
  std::erase_if(sounds_, [](const Sound& sound) { return sound.voice->Ended(); });
  for (Sound& sound : sounds_) {
    const VoiceSettings settings = SettingsFor(sound.once, sound.volumeScale);
    // Stores the new settings and compares the old ones with them in one step.
    if (std::exchange(sound.settings, settings) != settings) sound.voice->Apply(settings);
  }
}

// With several listeners, the last one laid out decides the position.
void AudioListener::OnLayout() { TheSpeaker().SetListenerPosition(object().WorldPosition()); }
void AudioListener::OnDisable() { TheSpeaker().SetListenerPosition(Vec3(0)); }

float ClipLength(const Asset<AudioClip>& clip) {
  return clip ? TheSpeaker().Seconds(FileOf(clip)) : 0;
}

}  // namespace engine
