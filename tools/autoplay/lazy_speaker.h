#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ports/speaker.h"

namespace autoplay {

/// Stands before the real speaker, and plays through it only when somebody listens. It keeps the
/// voices' time itself, so a run is the same whether it is heard or not.
class LazySpeaker : public engine::Speaker {
 public:
  explicit LazySpeaker(engine::Speaker& real) : real_(real) {}

  std::unique_ptr<engine::Voice> Play(const engine::SoundFile& sound,
                                      const engine::VoiceSettings& settings) override;
  float Seconds(const engine::SoundFile& sound) override;
  void SetListenerPosition(engine::Vec3 position) override { real_.SetListenerPosition(position); }
  void SetSuspended(bool suspended) override;
  void Poll() override;

  /// The clock has moved on.
  void Advance(double seconds);

  bool heard = false;
  /// Time spent in the real speaker.
  double mixingSeconds = 0;

 private:
  class TimedVoice;

  engine::Speaker& real_;
  std::vector<TimedVoice*> voices_;
  std::unordered_map<std::size_t, float> secondsByHash_;
  bool suspended_ = false;
};

}  // namespace autoplay
