#pragma once

#include <memory>
#include <string>

#include "engine/scene/fields.h"
#include "game/core/audio_interfaces.h"

namespace TesselUtils::SoundManager::Audio {

/// Switches between two melodies. The menu's is paused and later goes on where it was; the game's
/// is stopped and starts afresh. A melody that is not found is replaced by the last one that was.
class BackgroundMusic : public engine::Component {
 public:
  static void PlayMainMenuBackgroundMusic(
      const std::string& pathToMenuMelodyFromResources = "sounds/menu-melody");
  static void PlayGameBackgroundMusic(const ClipAsset& g_melody);
  static void PlayGameBackgroundMusic(
      const std::string& pathToGameMelodyFromResources = "sounds/game-melody");
  static void PauseAllBackgroundMusics();

  static void MuteBackgroundMusic(bool mute);
  static bool IsBackgroundMusicMuted();
  /// Of the music channel.
  static void SetVolume(float value);
  /// Sets that of the sound channel.
  static void SoundVolume(float value);

  /// Tells whether music is now enabled.
  static inline engine::StaticEvent<bool> SoundEndableSwitched;

 protected:
  void OnStart() override;

 private:
  static constexpr int kNotStarted = -1111;

  /// These take the sound manager at their first use.
  static IMusicPlayer& Player();
  static IAudioController& Settings();

  static inline engine::Static<std::shared_ptr<IMusicPlayer>> iMusicPlayer;
  static inline engine::Static<std::shared_ptr<IAudioController>> iAudioController;
  static inline engine::Static<int> gameBgMusicID{kNotStarted};
  static inline engine::Static<int> menuBgMusicID{kNotStarted};
  static inline engine::Static<ClipAsset> menuMelody;
  static inline engine::Static<ClipAsset> gameMelody;
  static inline engine::Static<engine::Ref<BackgroundMusic>> _instance;
};

}  // namespace TesselUtils::SoundManager::Audio

/// Chooses the music of its scene when it is enabled.
class PlaylistComponent : public engine::Component {
 public:
  enum class SoundType { MainMenu, Game, Dance };
  friend const char* EnumNames(SoundType) { return "MainMenu Game Dance"; }

  void Describe(engine::Fields& fields) override;

  SoundType soundType = SoundType::MainMenu;
  engine::Asset<engine::AudioClip> audioClip;  ///< The dance tune.

 protected:
  void OnEnable() override;

 private:
  static inline engine::Static<int> clipId{-11111};
};
