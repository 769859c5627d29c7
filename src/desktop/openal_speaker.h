#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <vector>

#include "engine/ports/clock.h"
#include "engine/ports/speaker.h"

namespace desktop {

/// Short sounds are decoded once and kept; long ones are decoded as they play. One speaker at a
/// time.
class OpenAlSpeaker : public engine::Speaker {
 public:
  enum class Kind {
    SoundCard,  ///< Becomes Loopback on a machine that has none.
    Loopback,   ///< Mixes inside `Poll`, as far as the clock has come.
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
  struct KeptSound {
    engine::SoundFile sound;
    std::shared_ptr<Buffer> samples;
  };

  std::shared_ptr<Playback> Prepare(const engine::SoundFile& sound);
  bool MakeRoomFor(int priority);
  void FeedPlaybacks();
  std::int64_t FramesOnTheClock() const;

  const engine::Clock& clock_;
  std::unique_ptr<Output> output_;
  std::list<KeptSound> kept_;                         ///< The last played comes first.
  std::vector<std::shared_ptr<Playback>> playbacks_;  ///< Oldest first.
  std::int64_t mixedFrames_;
  bool suspended_ = false;
};

}  // namespace desktop
