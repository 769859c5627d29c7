#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <utility>
#include <vector>

#include "engine/ports/clock.h"
#include "engine/ports/speaker.h"

namespace desktop {

/// Short sounds are decoded once and kept; long ones are decoded as they play. One speaker at a
/// time.
class OpenAlSpeaker : public engine::Speaker {
 public:
  enum class Kind {
    /// Looked for at the second `Poll`, once the first picture is shown, since that can take tens
    /// of milliseconds. Until then, and for good on a machine that has none, a voice only keeps
    /// its time and ends when its sound would have; one that has not ended by then goes on from
    /// where it is, aloud.
    SoundCard,
    Loopback,  ///< Mixes inside `Poll`, as far as the clock has come.
  };

  static constexpr int kRate = 44100;
  static constexpr std::size_t kMaxVoices = 64;
  static constexpr float kLongestKeptSeconds = 4;
  static constexpr std::size_t kMaxKeptBytes = 3 << 20;

  OpenAlSpeaker(Kind kind, const engine::Clock& clock);
  ~OpenAlSpeaker() override;

  std::unique_ptr<engine::Voice> Play(const engine::SoundFile& sound,
                                      const engine::VoiceSettings& settings) override;
  float Seconds(const engine::SoundFile& sound) override;
  void SetListenerPosition(engine::Vec3 position) override;
  void SetSuspended(bool suspended) override;
  void Poll() override;

  /// Of the mixer: none are counted while nothing is heard.
  std::size_t VoiceCount() const { return playbacks_.size(); }
  /// Of decoded short sounds.
  std::size_t KeptBytes() const;

  /// Gets what a loopback speaker mixes: left and right in turn, at `kRate`.
  std::function<void(std::span<const std::int16_t>)> onMixed;

 private:
  class Output;
  class Buffer;
  class Playback;
  class PlaybackVoice;
  class TimedVoice;
  struct KeptSound {
    engine::SoundFile sound;
    std::shared_ptr<Buffer> samples;
  };

  std::unique_ptr<engine::Voice> Start(const engine::SoundFile& sound,
                                       const engine::VoiceSettings& settings, double fromSeconds);
  void OpenSoundCard();
  /// Of sounds that nobody hears, without decoding them each time.
  float LengthOf(const engine::SoundFile& sound);
  std::shared_ptr<Playback> Prepare(const engine::SoundFile& sound);
  bool MakeRoomFor(int priority);
  void FeedPlaybacks();
  std::int64_t FramesOnTheClock() const;

  const engine::Clock& clock_;
  std::unique_ptr<Output> output_;
  std::vector<TimedVoice*> timed_;                          ///< Waiting for the sound card.
  std::list<std::pair<engine::SoundFile, float>> lengths_;  ///< The last played comes first.
  engine::Vec3 listener_{0};
  int polls_ = 0;
  std::list<KeptSound> kept_;                         ///< The last played comes first.
  std::vector<std::shared_ptr<Playback>> playbacks_;  ///< Oldest first.
  std::int64_t mixedFrames_;
  bool suspended_ = false;
};

}  // namespace desktop
