/*
 * Passes playback to the player that the caller hands in and records the returned ids in static
 * lists, one per kind, shared by all callers. Sounds may overlap, while a new voice or piece of
 * music first stops the last one started. For music the last name is kept too, and it decides
 * whether a request starts anything.
 */
#include "game/core/sound_effect.h"

namespace TesselUtils::SoundManager::Audio {

int SoundEffect::PlaySound(IAudioPlayer& audioPlayer, const ClipAsset& clip, float volume,
                           bool loop) {
  return allPlayingSoundIds->emplace_back(audioPlayer.PlayAudioClip2D(clip, volume, loop));
}

void SoundEffect::StopSound(IAudioPlayer& audioPlayer, int id) {
  std::erase(*allPlayingSoundIds, id);
  audioPlayer.StopPlayingClip(id);
}

void SoundEffect::StopAllSounds(IAudioPlayer& audioPlayer) {
  for (const int id : *allPlayingSoundIds) audioPlayer.StopPlayingClip(id);
}

int SoundEffect::PlayVoice(IAudioPlayer& audioPlayer, const ClipAsset& clip, float volume,
                           bool loop) {
  // `kNone` means that no voice has been started yet, so there is nothing to stop.
  if (*lastPlayingVoiceId != kNone) StopVoice(audioPlayer, *lastPlayingVoiceId);
  lastPlayingVoiceId = audioPlayer.PlayAudioClip2D(clip, volume, loop);
  return allPlayingVoiceIds->emplace_back(*lastPlayingVoiceId);
}

void SoundEffect::StopVoice(IAudioPlayer& audioPlayer, int id) {
  std::erase(*allPlayingVoiceIds, id);
  audioPlayer.StopPlayingClip(id);
}

void SoundEffect::StopAllVoice(IAudioPlayer& audioPlayer) {
  for (const int id : *allPlayingVoiceIds) audioPlayer.StopPlayingClip(id);
}

int SoundEffect::PlayMusic(IMusicPlayer& musicPlayer, const ClipAsset& clip, float volume) {
  // A missing clip counts as nameless, and nameless music never matches what plays: it always
  // replaces it.
  const std::string name = clip ? clip->name : "";
  if (*lastPlayingMusicId != kNone) {
    // Asking for "menu" twice gives an id and then `kNone`, so a caller must not take the answer
    // for an id to stop without checking it.
    if (!name.empty() && name == *lastPlayingMusicName) return kNone;
    StopMusic(musicPlayer, *lastPlayingMusicId);
  }
  // Set only after `StopMusic`, which clears the name; the other way round, the next request for
  // the same music would restart it.
  lastPlayingMusicName = name;
  lastPlayingMusicId = musicPlayer.PlayMusicClip(clip, volume);
  return allPlayingMusicIds->emplace_back(*lastPlayingMusicId);
}

void SoundEffect::StopMusic(IMusicPlayer& musicPlayer, int indexOfAudio) {
  // With the name gone, the same music can be started again after a stop.
  lastPlayingMusicName->clear();
  std::erase(*allPlayingMusicIds, indexOfAudio);
  musicPlayer.StopPlayingMusicClip(indexOfAudio);
}

void SoundEffect::StopAllMusic(IMusicPlayer& musicPlayer) {
  // Or `PlayMusic` would take the stopped music for one that still plays, and leave it silent.
  lastPlayingMusicName->clear();
  for (const int id : *allPlayingMusicIds) musicPlayer.StopPlayingMusicClip(id);
}

void SoundEffect::MuteMusic(IAudioController& audioController, bool enabled) {
  audioController.SetMusicEnabled(enabled);
}

void SoundEffect::MuteSound(IAudioController& audioController, bool enabled) {
  audioController.SetSoundEnabled(enabled);
}

}  // namespace TesselUtils::SoundManager::Audio
