/*
 * Bakes sox and abc recipes into Ogg files, then decodes them with the sox program to measure
 * channels, peak and length. The recipe is written, baked and decoded by one helper, so sox has to
 * be installed.
 */
#include <cmath>

#include "bake/clip.h"
#include "bakery.h"

namespace bake {
namespace {

class SoundTest : public Bakery {
 protected:
  Clip BakeAndDecode(const fs::path& name, const std::string& source) {
    Write(name, source);
    BakeWell();
    const fs::path ogg = Baked(name).replace_extension("ogg");
    const fs::path raw = folder.path() / "decoded";
    EXPECT_TRUE(RunProgram({"sox", ogg, "-t", "f32", raw}).succeeded);
    // The raw floats have no header, so the channel count is asked of the Ogg file.
    return Clip::Load(raw, std::stoi(RunProgram({"sox", "--info", "-c", ogg}).messages));
  }
};

TEST_F(SoundTest, LevelsAndTrimsWhateverTheSourceDoes) {
  // A sine of 1 kHz in one channel is 3 LU under its peak.
  const struct {
    const char* recipe;
    int channels;
    double peak_decibels;
    double seconds;
  } cases[] = {
      {"synth 1 sine 1000 vol 0.01 fade t 0.02 1 0.02 pad 0.5 0.5", 1, -13, 1},
      {"# gain -4\n# length 2\nsynth 9 sine 1000 fade t 0.02", 1, -17, 2},
      {"# music\nsynth 2 sine 1000 fade t 0.02\nafter: vol 2", 2, -21.5, 2},
      {"synth 0.2 sine 1000 fade t 0.01", 1, -13, 0.2},
      {"# gain 30\nsynth 1 sine 1000 fade t 0.02", 1, -4, 1},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.recipe);
    const Clip clip = BakeAndDecode("a.sox", expected.recipe);
    EXPECT_EQ(clip.channels, expected.channels);
    EXPECT_NEAR(20 * std::log10(clip.Peak()), expected.peak_decibels, 1.5);
    EXPECT_NEAR(1.0 * clip.frames() / kSampleRate, expected.seconds, 0.01);
  }
}

TEST_F(SoundTest, ALoopIsAsLongAsItsBarsAndBeginsWithWhatRangPastItsEnd) {
  // Four quarters at 240 a minute last one second. The second bar, at 120, lasts two, which makes
  // three in all.
  const std::string head = "X:1\n% loop\nM:4/4\nL:1/4\nQ:1/4=240\nK:C\n%%MIDI program 46\n";
  EXPECT_NEAR(BakeAndDecode("rest.abc", head + "CEGc|\nQ:1/4=120\nC z3|\n").frames(),
              3 * kSampleRate, kSampleRate / 1000);

  // The only note starts at 0.75 s, so its ringing passes the end of the one-second bar and has to
  // turn up at the beginning.
  Clip clip = BakeAndDecode("ring.abc", head + "z3 C|\n");
  EXPECT_EQ(clip.frames(), 1u * kSampleRate);
  const float whole = clip.Peak();
  clip.samples.resize(kSampleRate / 100);
  EXPECT_GT(clip.Peak(), whole / 20);
}

}  // namespace
}  // namespace bake
