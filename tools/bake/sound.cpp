#include "bake/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bake/clip.h"
#include "bake/midi.h"

namespace bake {
namespace {

constexpr char kSoundFont[] = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
constexpr double kMusicLufs = -21.5;
constexpr double kEffectLufs = -16;
/// A decibel under -3 dBFS, since encoding moves the peaks a little.
constexpr double kCeilingDecibels = -4;
/// The peak of a mix on its way into `after:` effects, which may raise it.
constexpr double kWorkingPeak = 0.25;
/// On the Vorbis scale: about 80 kbit/s in stereo, and as much in mono for the sharper attacks.
constexpr char kMusicQuality[] = "1";
constexpr char kEffectQuality[] = "3";

using Words = std::vector<std::string>;

Words operator+(Words first, const Words& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

double Factor(double decibels) { return std::pow(10, decibels / 20); }

/// SoX's words for a file as `Clip` saves it.
Words RawFile(const fs::path& file, int channels) {
  return {"-t", "f32", "-r", std::to_string(kSampleRate), "-c", std::to_string(channels), file};
}

class SoundBaker {
 public:
  explicit SoundBaker(const fs::path& source)
      : source_(source),
        lines_(SplitLines(ReadFile(source))),
        is_tune_(source.extension() == ".abc") {
    for (const std::string& line : lines_) ReadSetting(SplitWords(line));
  }

  void Bake(const fs::path& ogg) {
    Clip clip = is_tune_ ? PlayTune() : FollowRecipe();
    if (!music_) clip.MakeMono();
    Normalise(clip);
    if (!loop_) clip.Trim();
    if (!loop_ && seconds_ > 0) clip.FadeOutBy(std::ceil(seconds_ * kSampleRate));
    Level(clip);
    clip.Save(input_);
    Sox(RawFile(input_, clip.channels) +
            Words{"-t", "ogg", "-C", music_ ? kMusicQuality : kEffectQuality, "--comment", "", ogg},
        0);
  }

 private:
  /// A comment that is no setting is just a comment.
  void ReadSetting(const Words& words) {
    if (words.empty() || words[0] != (is_tune_ ? "%" : "#")) return;
    if (words.size() == 2 && words[1] == "loop") loop_ = true;
    if (words.size() == 2 && words[1] == "music") music_ = true;
    if (words.size() == 3 && words[1] == "gain") gain_ = std::atof(words[2].c_str());
    if (words.size() == 3 && words[1] == "length") seconds_ = std::atof(words[2].c_str());
  }

  Clip PlayTune() {
    const fs::path score = scratch_.path() / "tune.mid";
    CheckNotation(RunProgram({"abc2midi", source_, "-o", score}).messages);
    if (!fs::exists(score)) throw SourceError(source_, 0, "holds no tune");
    const std::string midi = ReadFile(score);
    WriteFile(score, WithRoomToRing(midi));
    // The empty configuration file keeps a developer's own settings out of the sound.
    Run({"fluidsynth",
         "-niq",
         "-f",
         "/dev/null",
         "-o",
         "synth.dynamic-sample-loading=1",
         "-o",
         "synth.lock-memory=0",
         "-o",
         "synth.reverb.room-size=0.5",
         "-o",
         "synth.reverb.damp=0.4",
         "-C0",
         "-r",
         std::to_string(kSampleRate),
         "-T",
         "raw",
         "-O",
         "float",
         "-F",
         output_,
         kSoundFont,
         score},
        0);
    Clip clip = Clip::Load(output_, 2);
    if (loop_) clip.FoldTail(std::max(1L, std::lround(MidiSeconds(midi) * kSampleRate)));
    return clip;
  }

  /// abc2midi reports success whatever it meets. A bar of the wrong length is only a warning to it,
  /// but makes a loop stumble.
  void CheckNotation(const std::string& messages) const {
    for (const std::string& message : SplitLines(messages)) {
      if (!message.starts_with("Error") && !(loop_ && message.starts_with("Warning"))) continue;
      long line = 0;
      int text = 0;
      std::sscanf(message.c_str(), "%*s in line-char %ld-%*d : %n", &line, &text);
      throw SourceError(source_, line, message.substr(text));
    }
  }

  Clip FollowRecipe() {
    const int channels = music_ ? 2 : 1;
    Clip mix{channels, {}};
    for (long line = 1; line <= std::ssize(lines_); ++line) {
      Words words = SplitWords(lines_[line - 1]);
      if (words.empty() || words[0].starts_with('#')) continue;
      if (words[0] == "synth") {
        Sox(Words{"-r", std::to_string(kSampleRate), "-c", std::to_string(channels), "-n"} +
                RawFile(output_, channels) + words,
            line);
        mix.MixIn(Clip::Load(output_, channels));
      } else if (words[0] == "after:") {
        words.erase(words.begin());
        Normalise(mix);
        mix.Save(input_);
        Sox(RawFile(input_, channels) + RawFile(output_, channels) + words, line);
        mix = Clip::Load(output_, channels);
      } else {
        throw SourceError(source_, line, "a line begins with \"synth\" or \"after:\"");
      }
      if (mix.samples.empty()) throw SourceError(source_, line, "leaves no sound");
    }
    if (loop_) mix.CrossFadeEnds();
    return mix;
  }

  void Normalise(Clip& clip) const {
    if (clip.Peak() < 1e-5) throw SourceError(source_, 0, "is silent");
    clip.Amplify(kWorkingPeak / clip.Peak());
  }

  void Level(Clip& clip) const {
    const double most = Factor(kCeilingDecibels) / clip.Peak();
    const double usual =
        std::min(most, Factor((music_ ? kMusicLufs : kEffectLufs) - clip.Loudness()));
    clip.Amplify(std::min(most, usual * Factor(gain_)));
  }

  /// -R makes noise, and the Ogg stream's number, the same on every run.
  void Sox(const Words& arguments, long line) const {
    Run(Words{"sox", "-R", "-V1"} + arguments, line);
  }

  void Run(const Words& command, long line) const {
    const ProgramResult result = RunProgram(command);
    if (result.succeeded) return;
    const Words messages = SplitLines(result.messages);
    throw SourceError(source_, line, messages.empty() ? command[0] + " failed" : messages[0]);
  }

  const fs::path source_;
  const Words lines_;
  const bool is_tune_;
  bool loop_ = false;
  bool music_ = false;
  double gain_ = 0;     ///< Decibels.
  double seconds_ = 0;  ///< The longest that the clip may be; 0 sets no limit.
  const ScratchFolder scratch_;
  const fs::path input_ = scratch_.path() / "input.raw";
  const fs::path output_ = scratch_.path() / "output.raw";
};

}  // namespace

void BakeSound(const fs::path& source, const fs::path& folder) {
  SoundBaker(source).Bake(folder / "ogg");
}

}  // namespace bake
