/*
 * Plays sounds and music through audio sources kept on or under one object that survives scene
 * loads. The play methods each set up a source and pass it to `Start`, which gives it a code, a
 * volume and an entry in `sourceMedia`; later calls find the sound by that code. Volume is the
 * sound's own request times the saved setting of its channel, so a change of settings is applied
 * again to the tracked sources. Ended sources are cleared only when another sound starts.
 */
#include "game/core/audio_controller.h"

#include <algorithm>

#include "engine/base/frame.h"
#include "engine/base/log.h"
#include "engine/scene/camera.h"

namespace TesselUtils::SoundManager::Audio {
namespace {

using engine::AudioSource;
using engine::Object;

float ClampVolume(float volume) { return std::clamp(volume, 0.f, 1.f); }

}  // namespace

LUMO_COMPONENT(AudioPresenter);
LUMO_COMPONENT(AudioManager);

const std::shared_ptr<AudioController>& AudioManager::ControllerOrNew() {
  if (!*audioController) audioController = std::make_shared<AudioController>();
  return *audioController;
}

AudioController::AudioController() {
  // An object left by an earlier controller is taken over together with its presenter, so a new
  // controller adds no second one.
  Object* holder = engine::FindObject("AUDIO");
  if (!holder) {
    engine::Log("AUDIO NOT FOUND");
    holder = &Object::Create("AUDIO");
  }
  presenter = holder->FindOrAdd<AudioPresenter>();
  const engine::Camera* camera = engine::Camera::Main();
  presenter->AudioListener = camera ? camera->object().Find<engine::AudioListener>() : nullptr;
}

// Old codes are simply unknown afterwards. No sound may be started on this controller any more,
// since the play methods go through `presenter`.
void AudioController::Dispose() {
  sourceMedia.clear();
  if (presenter) engine::Destroy(presenter->object());
  presenter = nullptr;
}

void AudioController::SetSoundEnabled(bool isEnable) {
  if (isEnable == IsSoundEnabled()) return;
  soundEnabled.SetValue(isEnable);
  // Disabling sets the volume to 0 and stops nothing, so a loop runs on silently and is heard
  // again once the channel is enabled.
  ApplyChannelVolume(false);
}

void AudioController::SetMusicEnabled(bool isEnabled) {
  if (isEnabled == IsMusicEnabled()) return;
  musicEnabled.SetValue(isEnabled);
  ApplyChannelVolume(true);
}

void AudioController::SetSoundVolume(float volume) {
  soundVolume.SetValue(ClampVolume(volume));
  // While the channel is off the new volume is only saved; `SetSoundEnabled` applies it later.
  if (IsSoundEnabled()) ApplyChannelVolume(false);
}

void AudioController::SetMusicVolume(float volume) {
  musicVolume.SetValue(ClampVolume(volume));
  if (IsMusicEnabled()) ApplyChannelVolume(true);
}

void AudioController::ApplyChannelVolume(bool music) const {
  for (const auto& [code, data] : sourceMedia) {
    if (data.IsMusic == music && data.Source) ApplyVolume(data);
  }
}

void AudioController::ApplyVolume(const AudioSourceData& data) const {
  const bool enabled = data.IsMusic ? IsMusicEnabled() : IsSoundEnabled();
  const float channelVolume = data.IsMusic ? MusicVolume() : SoundVolume();
  // A request of 0.5 on a channel at 0.4 plays at 0.2. The request itself is kept unchanged, so
  // later settings don't compound.
  data.Source->volume = enabled ? data.RequestedVolume * channelVolume : 0;
}

int AudioController::PlayAudioClip2D(const ClipAsset& clip, float volumeProportion, bool looped) {
  return Start(clip, {.Source = AddFlatSource(looped), .RequestedVolume = volumeProportion});
}

int AudioController::PlayAudioClip3D(const ClipAsset& clip, engine::Vec3 position,
                                     float maxSoundDistance, float volumeProportion, bool looped) {
  // A 3D sound needs an object of its own to have its own position. As a child of the presenter's
  // object it also goes when `Dispose` destroys that.
  Object& holder = Object::Create("Audio 3D source", &presenter->object());
  holder.SetWorldPosition(position);
  AudioSource& source = holder.Add<AudioSource>();
  source.loop = looped;
  source.spatial = true;
  // Gives a pitch between 0.9 and 1.1, so that repeats of one clip differ a little.
  source.pitch = 1 + engine::RandomFloat(-0.1f, 0.1f);
  source.minDistance = 0.4f;
  source.maxDistance = maxSoundDistance;
  return Start(clip, {.Source = source,
                      .Is3Dsound = true,
                      .SourceRequestedPos = position,
                      .RequestedVolume = volumeProportion,
                      .CachedTransform = holder});
}

int AudioController::PlayMusicClip(const ClipAsset& clip, float volumeProportion) {
  AudioSource& source = AddFlatSource(true);
  source.priority = 0;
  engine::Log("musicVolume.Value: " + engine::ToText(MusicVolume()));
  return Start(clip, {.Source = source, .IsMusic = true, .RequestedVolume = volumeProportion});
}

AudioSource& AudioController::AddFlatSource(bool looped) {
  AudioSource& source = presenter->object().Add<AudioSource>();
  source.loop = looped;
  source.minDistance = 0.06f;
  return source;
}

int AudioController::Start(const ClipAsset& clip, AudioSourceData data) {
  // The new sound isn't in the map yet, so this sweep can't mistake it for an ended one.
  ReclaimEndedSources();
  // Codes start at 1, so a caller's 0 names no sound.
  data.AudioCode = ++audioCodeIndex;
  data.RequestedVolume = ClampVolume(data.RequestedVolume);
  // Set before `Play`, so that a sound on a disabled channel is silent from its start.
  ApplyVolume(data);
  data.Source->clip = clip;
  data.Source->Play();
  sourceMedia.emplace(data.AudioCode, data);
  return data.AudioCode;
}

void AudioController::ReclaimEndedSources() {
  std::erase_if(sourceMedia, [](const auto& entry) {
    const AudioSourceData& data = entry.second;
    // A paused sound is kept, because its code must still work for resuming. An entry whose source
    // was destroyed elsewhere counts as ended and is dropped.
    const bool ended = !data.OnPause && !data.Playing();
    if (ended) data.DestroySource();
    return ended;
  });
}

void AudioController::AudioSourceData::DestroySource() const {
  if (!Source) return;
  Source->Stop();
  // Flat sources share the object "AUDIO", so only the component may go; destroying its object
  // would end every other sound.
  Is3Dsound ? engine::Destroy(*CachedTransform) : engine::Destroy(*Source);
}

void AudioController::StopPlayingClip(int audioCode) {
  // `extract` takes the entry out of the map before its source is destroyed, and gives an empty
  // handle for an unknown code.
  if (const auto entry = sourceMedia.extract(audioCode)) entry.mapped().DestroySource();
}

void AudioController::SetPaused(int audioCode, bool paused) {
  const auto found = sourceMedia.find(audioCode);
  if (found == sourceMedia.end() || !found->second.Source) return;
  paused ? found->second.Source->Pause() : found->second.Source->Resume();
  // Without this flag the next sound to start could sweep the paused one away.
  found->second.OnPause = paused;
}

bool AudioController::IsAudioClipCodePlaying(int audioCode) const {
  const auto found = sourceMedia.find(audioCode);
  return found != sourceMedia.end() && found->second.Playing();
}

void AudioController::SetAudioListenerToPosition(engine::Vec3 position) {
  // The listener that was bound at the start goes with its scene.
  if (!presenter->AudioListener) {
    presenter->AudioListener = engine::FindInScene<engine::AudioListener>();
  }
  // This moves the whole object that carries the listener. For the listener bound in the
  // constructor that is the main camera's object.
  if (presenter->AudioListener) presenter->AudioListener->object().SetWorldPosition(position);
}

void AudioController::SetSourcePositionTo(int audioCode, engine::Vec3 destinationPos) {
  const auto found = sourceMedia.find(audioCode);
  if (found == sourceMedia.end()) return;
  AudioSourceData& data = found->second;
  if (!data.Is3Dsound) return engine::LogError("try control 2d sound as 3d sound");
  const engine::Vec3 move = destinationPos - data.SourceRequestedPos;
  // The squared length is compared, so moves shorter than 0.00001 units are skipped. The stored
  // position then stays as it was, so many tiny moves add up until one passes.
  if (glm::dot(move, move) < 1e-10f) return;
  data.SourceRequestedPos = destinationPos;
  data.CachedTransform->SetWorldPosition(destinationPos);
}

}  // namespace TesselUtils::SoundManager::Audio
