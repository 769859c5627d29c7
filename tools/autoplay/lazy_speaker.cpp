/*
 * Wraps each voice so that its progress is counted from Advance on the simulated clock, while a
 * real voice stands behind it only if heard was set when it began. Voices enter themselves in the
 * speaker's list and leave it when destroyed, so the speaker must outlive them, and none may come
 * or go while Advance walks the list.
 */
#include "autoplay/lazy_speaker.h"

#include <cmath>

#include "autoplay/stopwatch.h"

namespace autoplay {

class LazySpeaker::TimedVoice : public engine::Voice {
 public:
  TimedVoice(LazySpeaker& speaker, std::unique_ptr<Voice> real, double length,
             const engine::VoiceSettings& settings)
      : speaker_(speaker), real_(std::move(real)), length_(length), settings_(settings) {
    speaker_.voices_.push_back(this);
  }
  ~TimedVoice() override { std::erase(speaker_.voices_, this); }
  TimedVoice(const TimedVoice&) = delete;
  TimedVoice& operator=(const TimedVoice&) = delete;

  void Apply(const engine::VoiceSettings& settings) override {
    settings_ = settings;
    if (real_) real_->Apply(settings);
  }
  void SetPaused(bool paused) override {
    paused_ = paused;
    if (real_) real_->SetPaused(paused);
  }
  bool Ended() const override { return played_ >= length_; }

  void Advance(double seconds) {
    if (paused_ || Ended()) return;
    played_ += seconds * settings_.pitch;
    // A loop wraps before Ended() could see the full length: 2.5 seconds into a sound of 2 becomes
    // 0.5. Play turns away lengths of zero, so there is always a divisor.
    if (settings_.loop) played_ = std::fmod(played_, length_);
  }

 private:
  LazySpeaker& speaker_;
  std::unique_ptr<Voice> real_;
  double length_;
  double played_ = 0;
  engine::VoiceSettings settings_;
  bool paused_ = false;
};

std::unique_ptr<engine::Voice> LazySpeaker::Play(const engine::SoundFile& sound,
                                                 const engine::VoiceSettings& settings) {
  // Taken before the stopwatch starts, as Seconds() runs its own on the same total.
  const float length = Seconds(sound);
  if (length <= 0) return nullptr;
  const Stopwatch stopwatch(mixingSeconds);
  return std::make_unique<TimedVoice>(*this, heard ? real_.Play(sound, settings) : nullptr, length,
                                      settings);
}

float LazySpeaker::Seconds(const engine::SoundFile& sound) {
  if (!sound) return 0;
  const Stopwatch stopwatch(mixingSeconds);
  // The key comes from the sound's content and not its address, so a second copy of the same bytes
  // is not measured again.
  const auto [known, isNew] = secondsByHash_.try_emplace(std::hash<std::string>()(*sound));
  if (isNew) known->second = real_.Seconds(sound);
  return known->second;
}

void LazySpeaker::SetSuspended(bool suspended) {
  suspended_ = suspended;
  real_.SetSuspended(suspended);
}

void LazySpeaker::Poll() {
  const Stopwatch stopwatch(mixingSeconds);
  real_.Poll();
}

void LazySpeaker::Advance(double seconds) {
  if (suspended_) return;
  for (TimedVoice* voice : voices_) voice->Advance(seconds);
}

}  // namespace autoplay
