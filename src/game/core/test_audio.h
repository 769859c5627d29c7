#pragma once

#include <memory>
#include <vector>

#include "engine/scene/fields.h"
#include "game/core/audio_interfaces.h"

// For the buttons of two scenes in which to try the music switch by ear. The app ships neither.
namespace TesselUtils::SoundManager::Audio {

class TestAudio : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;

  void PlayMenuBgMusic();
  void ChangeSceneToGame();
};

class TestGameAudio : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;

  void PlayGameBgMusic();
  void PlayMenuBgMusic();
  void PlayRandomSoundEffect();

  std::vector<ClipAsset> sounds;

 protected:
  void OnStart() override;

 private:
  std::shared_ptr<IAudioPlayer> audioPlayer;
};

}  // namespace TesselUtils::SoundManager::Audio
