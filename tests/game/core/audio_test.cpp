/*
 * Checks the sound channels, playlists and background music by listing the audio sources under the
 * AUDIO object. Sources turns each source into a short text, so a test can compare clip, volume
 * and playing state in one step, in the order in which the sources are found. What a play call
 * returns is a code, and later calls use it to pause, resume, move or stop that sound.
 */
#include "desktop/openal_speaker.h"
#include "game/core/audio_controller.h"
#include "game/core/background_music.h"
#include "game/core/game_utility.h"
#include "game/core/sound_effect.h"
#include "support/app_test.h"

namespace TesselUtils::SoundManager::Audio {
namespace {

using engine::AudioSource;
using testing::ElementsAre;

class AudioTest : public support::AppTest {
 protected:
  AudioTest() {
    EnterScene("- {name: Start, components: {AudioManager: {}, BackgroundMusic: {}}}");
  }

  static AudioController& Controller() { return **AudioManager::audioController; }

  /// After a frame, each source as "clip volume", with "still" added when it is not playing.
  std::vector<std::string> Sources() {
    // The frame lets volumes, pauses and removals reach the sources before they are read.
    Frames();
    std::vector<std::string> all;
    for (const AudioSource* source : Named("AUDIO").FindAllInChildren<AudioSource>()) {
      all.push_back((source->clip ? source->clip->name : "none") + " " +
                    engine::ToText(source->volume) + (source->IsPlaying() ? "" : " still"));
    }
    return all;
  }

  void EnterPlaylist(const std::string& fields) {
    EnterScene("- {name: Music, components: {PlaylistComponent: {" + fields + "}}}");
  }

  const ClipAsset click = engine::Load<engine::AudioClip>("sounds/click");
  const ClipAsset tune = engine::Load<engine::AudioClip>("sounds/bg");
};

TEST_F(AudioTest, EachChannelSetsTheVolumeOfItsOwnSources) {
  Controller().SetSoundEnabled(false);
  // Codes count up from 1 across both channels, so the sound gets 1 and the music 2.
  EXPECT_EQ(Controller().PlayAudioClip2D(click, 0.5f, true), 1);
  // A volume above 1 is cut to 1, which is why the music is listed as 1 and later, at a channel
  // volume of 0.75, as 0.75.
  EXPECT_EQ(Controller().PlayMusicClip(tune, 1.5f), 2);
  Controller().SetSoundVolume(0.5f);
  EXPECT_THAT(Sources(), ElementsAre("click 0", "bg 1"));
  Controller().SetSoundEnabled(true);
  Controller().SetMusicVolume(0.75f);
  // The source's own 0.5 times the channel's 0.5 gives 0.25. The volume set while sound was off
  // was remembered.
  EXPECT_THAT(Sources(), ElementsAre("click 0.25", "bg 0.75"));
  BackgroundMusic::MuteBackgroundMusic(true);
  EXPECT_THAT(Sources(), ElementsAre("click 0.25", "bg 0"));
  EXPECT_TRUE(BackgroundMusic::IsBackgroundMusicMuted());
}

TEST_F(AudioTest, TheNextPlayReclaimsWhatHasEndedButNotWhatIsPaused) {
  const int paused = Controller().PlayMusicClip(tune);
  Controller().PausePlayingClip(paused);
  const int ending = Controller().PlayAudioClip3D(click, {1, 0, 0}, 10);
  // Playing no clip still makes a source, listed below as "none", and the next play has to clear
  // it away too.
  Controller().PlayAudioClip2D(nullptr);
  EXPECT_TRUE(Controller().IsAudioClipCodePlaying(ending));
  Run(engine::ClipLength(click) * 1.2f + 0.05f);
  // Sources that have ended stay until something else is played; nothing removes them as time
  // passes.
  EXPECT_THAT(Sources(), ElementsAre("bg 1 still", "none 1 still", "click 1 still"));
  GameUtility::PlayAudioClip2D(click);
  EXPECT_THAT(Sources(), ElementsAre("bg 1 still", "click 1"));
  // A 3D sound has an object of its own, which must go along with its source.
  EXPECT_FALSE(engine::FindObject("Audio 3D source"));
  Controller().ResumeClipIfInPause(paused);
  EXPECT_TRUE(Controller().IsMusicClipCodePlaying(paused));
}

TEST_F(AudioTest, OnlyA3DSoundCanBeMoved) {
  const int placed = Controller().PlayAudioClip3D(tune, {1, 0, 0}, 10);
  Controller().SetSourcePositionTo(placed, {2, 3, 0});
  EXPECT_EQ(Named("Audio 3D source").WorldPosition(), engine::Vec3(2, 3, 0));
  // A code that belongs to no sound is passed over without an error, so the single error expected
  // below comes from the 2D sound.
  Controller().SetSourcePositionTo(99, {2, 3, 0});
  Controller().SetSourcePositionTo(Controller().PlayAudioClip2D(tune), {2, 3, 0});
  EXPECT_THAT(TakeErrors(), ElementsAre("try control 2d sound as 3d sound"));
}

TEST_F(AudioTest, RoundsThroughThePacksLeaveNoSourcesBehind) {
  EnterPlaylist("soundType: MainMenu");
  // Held through both rounds to prove that the menu's source is paused and resumed, not replaced
  // by a new one with the same clip.
  const engine::Ref<AudioSource> menuMelody = Named("AUDIO").Get<AudioSource>();
  for (int round = 0; round < 2; ++round) {
    for (int activity = 0; activity < 3; ++activity) {
      EnterPlaylist("soundType: Game");
      // Entering the next activity keeps the game melody's one source; a second would show up here
      // as another entry.
      EXPECT_THAT(Sources(), ElementsAre("menu-melody 1 still", "game-melody 1"));
    }
    EnterPlaylist("soundType: Dance, audioClip: sounds/bg");
    EXPECT_THAT(Sources(), ElementsAre("menu-melody 1 still", "game-melody 1 still", "bg 1"));
    EnterPlaylist("soundType: MainMenu");
    EXPECT_THAT(Sources(), ElementsAre("menu-melody 1"));
  }
  EXPECT_TRUE(menuMelody);
  EXPECT_EQ(Mixer().VoiceCount(), 1u);
}

TEST_F(AudioTest, AMissingMelodyIsReplacedByTheLastOneWhichDoesNotRestart) {
  BackgroundMusic::PlayGameBackgroundMusic("sounds/missing");
  // With no earlier melody to fall back on, a missing one leaves silence and no source.
  EXPECT_THAT(Sources(), testing::IsEmpty());
  BackgroundMusic::PlayGameBackgroundMusic(tune);
  BackgroundMusic::PlayGameBackgroundMusic("sounds/missing");
  EXPECT_THAT(Sources(), ElementsAre("bg 1"));
  // Sources would show "bg 1" for a restarted melody as well, so the log is counted to tell the
  // two apart.
  EXPECT_EQ(TimesLogged("musicVolume.Value: 1"), 1);
}

TEST_F(AudioTest, OneVoiceAndOneMusicSoundAtATime) {
  SoundEffect::PlayVoice(Controller(), tune);
  // A new voice takes the place of the one before, so only click is left of the two.
  SoundEffect::PlayVoice(Controller(), click);
  const int music = SoundEffect::PlayMusic(Controller(), tune);
  // Music works the other way round: while one plays, the next is refused with -111 and the first
  // goes on.
  EXPECT_EQ(SoundEffect::PlayMusic(Controller(), tune), -111);
  EXPECT_THAT(Sources(), ElementsAre("click 1", "bg 1"));
  SoundEffect::StopMusic(Controller(), music);
  EXPECT_GT(SoundEffect::PlayMusic(Controller(), tune), music);
  SoundEffect::StopAllMusic(Controller());
  SoundEffect::StopAllVoice(Controller());
  SoundEffect::PlayMusic(Controller(), tune, 0.5f);
  EXPECT_THAT(Sources(), ElementsAre("bg 0.5"));
}

TEST_F(AudioTest, TheShuffleDrawsFromTheWholeArrayForEveryPlace) {
  std::vector<int> expected = {0, 1, 2, 3, 4, 5};
  // Repeats the shuffle by hand. Each place swaps with an index drawn from all six, not just from
  // those still to come, so both the number and the order of the draws matter.
  for (int& each : expected) std::swap(each, expected[engine::RandomInt(0, 6)]);
  // Starts the random sequence over, so that the shuffle under test draws the same numbers as the
  // loop above.
  Restart();
  EXPECT_EQ(GameUtility::CreatingArrayWithShuffledIndices(6), expected);
  EXPECT_THAT(GameUtility::CreatingArrayWithShuffledIndices(0), testing::IsEmpty());
}

}  // namespace
}  // namespace TesselUtils::SoundManager::Audio
