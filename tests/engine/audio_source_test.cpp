/*
 * Listens to what the mixer puts out while an audio source plays, is muted, sent to the background
 * or switched off, and counts voices to tell a replaced clip from an added one.
 */
#include "engine/audio/audio_source.h"

#include "desktop/openal_speaker.h"
#include "support/app_test.h"

namespace engine {
namespace {

class AudioSourceTest : public support::AppTest {
 protected:
  AudioSourceTest() {
    EnterScene(
        "- {name: Radio, components: {AudioSource: {clip: sounds/menu-melody, loop: true, "
        "playOnEnable: true}}}");
  }

  /// Whether anything comes out of the speaker once what was sounding has had time to die away.
  bool Heard() {
    bool heard = false;
    Mixer().onMixed = [&](auto samples) { heard |= std::ranges::max(samples) > 50; };
    Run(0.1f);
    heard = false;
    Run(0.5f);
    // The callback refers to a local, so it must be gone before the return.
    Mixer().onMixed = nullptr;
    return heard;
  }
};

TEST_F(AudioSourceTest, IsSilentAtVolumeZeroInTheBackgroundAndOnceDeactivated) {
  auto& radio = The<AudioSource>();
  EXPECT_TRUE(Heard());
  radio.volume = 0;
  EXPECT_FALSE(Heard());
  radio.volume = 1;
  Send(InputEvent::Kind::Background);
  EXPECT_FALSE(Heard());
  Send(InputEvent::Kind::Foreground);
  EXPECT_TRUE(Heard());
  radio.object().SetActive(false);
  radio.Play();
  EXPECT_FALSE(Heard());
}

TEST_F(AudioSourceTest, PlayReplacesItsClipWhilePlayOnceAddsOneThatNeverLoops) {
  auto& radio = The<AudioSource>();
  const auto click = Load<AudioClip>("sounds/click");
  radio.PlayOnce(click);
  radio.PlayOnce(click);
  radio.Play();
  // One melody and two clicks: had Play added a voice, there would be four. Once the clicks have
  // ended, the looping melody is the one left.
  EXPECT_EQ(Mixer().VoiceCount(), 3u);
  Run(ClipLength(click) + 0.05f);
  EXPECT_EQ(Mixer().VoiceCount(), 1u);
}

}  // namespace
}  // namespace engine
