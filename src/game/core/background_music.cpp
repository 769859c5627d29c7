/*
 * Keeps a menu melody and a game melody, each with the code of its playing source, in static
 * state. Starting one first pauses or stops the other, and kNotStarted marks a melody that has no
 * source yet. PlaylistComponent drives this when it is enabled: it pauses both, stops the dance
 * tune, then starts what its soundType asks for.
 */
#include "game/core/background_music.h"

#include <stdexcept>

#include "game/core/audio_controller.h"
#include "game/core/game_utility.h"

namespace TesselUtils::SoundManager::Audio {

LUMO_COMPONENT(BackgroundMusic);

// Fetches both interfaces early, though the static methods work without it, as each fetches what
// it needs. The first instance stays in _instance.
void BackgroundMusic::OnStart() {
  Player();
  Settings();
  if (!*_instance) _instance = this;
}

IMusicPlayer& BackgroundMusic::Player() {
  if (!*iMusicPlayer) iMusicPlayer = AudioManager::ControllerOrNew();
  return **iMusicPlayer;
}

IAudioController& BackgroundMusic::Settings() {
  if (!*iAudioController) iAudioController = AudioManager::ControllerOrNew();
  return **iAudioController;
}

void BackgroundMusic::PlayMainMenuBackgroundMusic(
    const std::string& pathToMenuMelodyFromResources) {
  if (ClipAsset clip = engine::TryLoad<engine::AudioClip>(pathToMenuMelodyFromResources))
    menuMelody = clip;
  // With no melody from this or an earlier call, the game's music is left alone.
  if (!*menuMelody) return;
  if (*gameBgMusicID != kNotStarted) Player().StopPlayingMusicClip(*gameBgMusicID);
  if (*menuBgMusicID != kNotStarted) return Player().ResumeClipIfInPause(*menuBgMusicID);
  menuBgMusicID = Player().PlayMusicClip(*menuMelody, 1);
}

void BackgroundMusic::PlayGameBackgroundMusic(const ClipAsset& g_melody) {
  if (g_melody) gameMelody = g_melody;
  if (!*gameMelody) return;
  if (*menuBgMusicID != kNotStarted) Player().PausePlayingClip(*menuBgMusicID);
  // A second call while the game's melody plays lets it run on instead of restarting it.
  if (Player().IsMusicClipCodePlaying(*gameBgMusicID)) return;
  // A paused source is never reclaimed, so the one that is replaced has to be stopped here.
  Player().StopPlayingMusicClip(*gameBgMusicID);
  gameBgMusicID = Player().PlayMusicClip(*gameMelody, 1);
}

void BackgroundMusic::PlayGameBackgroundMusic(const std::string& pathToGameMelodyFromResources) {
  PlayGameBackgroundMusic(engine::TryLoad<engine::AudioClip>(pathToGameMelodyFromResources));
}

void BackgroundMusic::PauseAllBackgroundMusics() {
  for (const int code : {*menuBgMusicID, *gameBgMusicID}) {
    if (code != kNotStarted) Player().PausePlayingClip(code);
  }
}

void BackgroundMusic::MuteBackgroundMusic(bool mute) {
  Settings().SetMusicEnabled(!mute);
  // Reads the setting back, so that listeners hear what the controller holds.
  SoundEndableSwitched(Settings().IsMusicEnabled());
}

bool BackgroundMusic::IsBackgroundMusicMuted() {
  // Until a controller has been taken the answer is false, and asking does not create one.
  return *iAudioController && !Settings().IsMusicEnabled();
}

void BackgroundMusic::SetVolume(float value) { Settings().SetMusicVolume(value); }
void BackgroundMusic::SoundVolume(float value) { Settings().SetSoundVolume(value); }

}  // namespace TesselUtils::SoundManager::Audio

LUMO_COMPONENT(PlaylistComponent);

void PlaylistComponent::Describe(engine::Fields& fields) {
  fields("soundType", soundType)("audioClip", audioClip);
}

void PlaylistComponent::OnEnable() {
  using TesselUtils::SoundManager::Audio::BackgroundMusic;
  BackgroundMusic::PauseAllBackgroundMusics();
  // The code is static, so this also stops a tune that another PlaylistComponent started.
  GameUtility::StopAudioClip2D(*clipId);
  switch (soundType) {
    case SoundType::MainMenu:
      return BackgroundMusic::PlayMainMenuBackgroundMusic();
    case SoundType::Game:
      return BackgroundMusic::PlayGameBackgroundMusic();
    case SoundType::Dance:
      clipId = GameUtility::PlayAudioClip2D(audioClip, true);
      return;
  }
  // Each case returns, so only a value outside the enumeration gets here.
  throw std::out_of_range("soundType is none of MainMenu, Game and Dance");
}
