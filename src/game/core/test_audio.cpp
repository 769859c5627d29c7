/*
 * Offers music, sound and scene change as operations that can be run by hand. One component starts
 * the menu music and moves on to the scene "GameTest"; the other switches between game and menu
 * music and plays random effects over them. Music goes through `BackgroundMusic`, effects straight
 * to the audio player.
 */
#include "game/core/test_audio.h"

#include "engine/base/frame.h"
#include "game/core/audio_controller.h"
#include "game/core/background_music.h"
#include "game/core/scene_transition.h"

namespace TesselUtils::SoundManager::Audio {

LUMO_COMPONENT(TestAudio);
LUMO_COMPONENT(TestGameAudio);

void TestAudio::Describe(engine::Fields& fields) {
  fields.Operation("PlayMenuBgMusic", this, &TestAudio::PlayMenuBgMusic);
  fields.Operation("ChangeSceneToGame", this, &TestAudio::ChangeSceneToGame);
}

void TestAudio::PlayMenuBgMusic() { BackgroundMusic::PlayMainMenuBackgroundMusic(); }
// The answer is dropped: while another change is under way, this one is refused and the press does
// nothing.
void TestAudio::ChangeSceneToGame() { SceneTransition::_instance().LoadScene("GameTest"); }

void TestGameAudio::Describe(engine::Fields& fields) {
  fields("sounds", sounds);
  fields.Operation("PlayGameBgMusic", this, &TestGameAudio::PlayGameBgMusic);
  fields.Operation("PlayMenuBgMusic", this, &TestGameAudio::PlayMenuBgMusic);
  fields.Operation("PlayRandomSoundEffect", this, &TestGameAudio::PlayRandomSoundEffect);
}

void TestGameAudio::OnStart() { audioPlayer = AudioManager::ControllerOrNew(); }
void TestGameAudio::PlayGameBgMusic() { BackgroundMusic::PlayGameBackgroundMusic(); }
void TestGameAudio::PlayMenuBgMusic() { BackgroundMusic::PlayMainMenuBackgroundMusic(); }

void TestGameAudio::PlayRandomSoundEffect() {
  // The player is only fetched in `OnStart`; a press before that is ignored.
  if (audioPlayer) audioPlayer->PlayAudioClip2D(engine::RandomItem(sounds));
}

}  // namespace TesselUtils::SoundManager::Audio
