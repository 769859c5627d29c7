/*
 * Plays sounds through OpenAL, on the sound card or into a loopback device that is mixed by the
 * given clock. Short sounds are decoded whole and kept for the next time, long ones are streamed
 * through a ring of buffers. The speaker owns the playbacks, and callers hold voices that point to
 * them weakly. Until the sound card is open, voices only count time, and then go on aloud from
 * there. `Poll` has to be called steadily: it opens the card, mixes for the loopback, refills
 * streams and drops what has ended.
 */
#include "desktop/openal_speaker.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include "desktop/ogg_reader.h"
#include "engine/base/log.h"

namespace desktop {
namespace {

// Over a second of a long sound is queued, so that the frame that loads a scene leaves no gap.
constexpr int kStreamBuffers = 8;
// At 44,100 Hz a buffer lasts 0.19 seconds and the eight together 1.49.
constexpr int kStreamBufferFrames = 8192;
constexpr int kMixFrames = 2048;

/// The sound libraries print a page of complaints on a machine without a card.
ALCdevice* OpenSoundCardQuietly() {
  // The descriptor itself is turned away, since the libraries write to it past the program's own
  // streams. The copy in `log` brings it back.
  const int log = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nowhere, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  dup2(log, STDERR_FILENO);
  close(nowhere);
  close(log);
  return device;
}

}  // namespace

/// The device with its context, which is the current one for as long as this lives.
class OpenAlSpeaker::Output {
 public:
  /// Throws `std::runtime_error` when there is no sound card, or the mixer cannot start.
  explicit Output(Kind kind) : loopback(kind == Kind::Loopback) {
    if (!loopback && !Start(OpenSoundCardQuietly(), {})) {
      throw std::runtime_error("there is no sound card");
    }
    if (loopback && !Start(alcLoopbackOpenDeviceSOFT(nullptr),
                           {ALC_FREQUENCY, kRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT})) {
      throw std::runtime_error("cannot start the sound mixer");
    }
  }
  ~Output() {
    // The context must not be current when it is destroyed, and must be gone before its device is
    // closed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  ALCdevice* device = nullptr;
  const bool loopback;

 private:
  bool Start(ALCdevice* opened, std::vector<ALCint> attributes) {
    if (!opened) return false;
    // The game uses no effects, and the room for sending to them is most of the mixer's memory.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_HRTF_SOFT,
                                         ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0});
    context_ = alcCreateContext(opened, attributes.data());
    if (!context_) {
      // A constructor that throws runs no destructor, so the device has to be closed here.
      alcCloseDevice(opened);
      return false;
    }
    device = opened;
    alcMakeContextCurrent(context_);
    // Has to follow the line above, since it sets a value of the current context.
    alDopplerFactor(0);
    return true;
  }

  ALCcontext* context_ = nullptr;
};

// Owns one buffer name of the mixer, so it cannot be copied. It needs a current context from its
// making to its end.
class OpenAlSpeaker::Buffer {
 public:
  Buffer() { alGenBuffers(1, &id); }
  ~Buffer() { alDeleteBuffers(1, &id); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  /// Takes up to `sampleCount` samples from the reader; false when it had none left.
  bool Fill(OggReader& reader, std::size_t sampleCount, bool loop) {
    std::vector<std::int16_t> samples(sampleCount);
    bytes = reader.Read(samples, loop) * sizeof(std::int16_t);
    if (bytes == 0) return false;
    // The mixer copies the samples, so the vector may go at the end of the call.
    alBufferData(id, reader.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(bytes), reader.Rate());
    return true;
  }

  ALuint id = 0;
  std::size_t bytes = 0;
};

/// A source of the mixer, playing either a whole buffer or a stream.
class OpenAlSpeaker::Playback {
 public:
  // The buffer is shared with the kept sounds and with other playbacks of the same sound. Holding
  // it here keeps it alive when the speaker stops keeping it.
  explicit Playback(std::shared_ptr<Buffer> whole) : whole_(std::move(whole)) {
    alGenSources(1, &source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(whole_->id));
  }
  explicit Playback(std::unique_ptr<OggReader> stream)
      : stream_(std::move(stream)), ring_(kStreamBuffers) {
    alGenSources(1, &source_);
  }
  // The source goes before the members that own its buffers, because OpenAL refuses to delete a
  // buffer that a source still uses.
  ~Playback() { alDeleteSources(1, &source_); }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  /// From that many seconds into the sound.
  void Start(const engine::VoiceSettings& settings, double fromSeconds) {
    // Comes first, because `Skip` and `Refill` read the loop setting that it stores.
    Apply(settings);
    if (stream_) {
      Skip(fromSeconds);
      Refill();
    } else if (fromSeconds > 0) {
      alSourcef(source_, AL_SEC_OFFSET, static_cast<float>(fromSeconds));
    }
    alSourcePlay(source_);
  }

  void Apply(const engine::VoiceSettings& settings) {
    settings_ = settings;
    const bool placed = settings.place.has_value();
    const auto place = settings.place.value_or(engine::VoiceSettings::Place());
    alSourcef(source_, AL_GAIN, std::clamp(settings.volume, 0.f, 1.f));
    alSourcef(source_, AL_PITCH, std::clamp(settings.pitch, 0.1f, 4.f));
    // A stream loops in its reader instead. On a looping source no queued buffer would ever count
    // as processed, and the ring could not be refilled.
    alSourcei(source_, AL_LOOPING, settings.loop && !stream_);
    // A sound without a place is tied to the listener and goes to the speakers unpanned.
    alSourcei(source_, AL_SOURCE_RELATIVE, !placed);
    alSourcei(source_, AL_SOURCE_SPATIALIZE_SOFT, placed);
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, !placed);
    // The z axis is turned round here and for the listener alike; changing one alone would put
    // sounds on the wrong side.
    alSource3f(source_, AL_POSITION, place.position.x, place.position.y, -place.position.z);
    alSourcef(source_, AL_REFERENCE_DISTANCE, place.minDistance);
    alSourcef(source_, AL_MAX_DISTANCE, std::max(place.maxDistance, place.minDistance));
  }

  void SetPaused(bool paused) {
    paused_ = paused;
    if (paused) return alSourcePause(source_);
    // Only a source that is really paused goes on. Playing one that has stopped would start it
    // from the beginning again.
    if (Get(AL_SOURCE_STATE) == AL_PAUSED) alSourcePlay(source_);
  }

  /// False once the sound has ended.
  bool Feed() {
    // Read first: a source that ran dry after the refill would play its old buffers again.
    const ALint state = Get(AL_SOURCE_STATE);
    const bool stopped = state != AL_PLAYING && state != AL_PAUSED;
    if (!stream_) return !stopped;
    // A stream that ran dry before it was paused must neither start now nor count as ended. The
    // first feed after the pause starts it again.
    if (stopped && paused_) return true;
    Refill();
    // The source ran dry before new buffers came, for example during a long frame, and does not go
    // on by itself. With nothing queued, the sound is over.
    if (stopped && queued_ > 0) alSourcePlay(source_);
    return queued_ > 0;
  }

  int Priority() const { return settings_.priority; }

 private:
  ALint Get(ALenum property) const {
    ALint value = 0;
    alGetSourcei(source_, property, &value);
    return value;
  }

  // Decodes and throws away what comes before the start. Three seconds at 44,100 Hz are 132,300
  // frames: sixteen full pieces and one of 1,228.
  void Skip(double seconds) {
    std::vector<std::int16_t> samples(kStreamBufferFrames * stream_->Channels());
    for (auto frames = std::llround(seconds * stream_->Rate()); frames > 0;
         frames -= kStreamBufferFrames) {
      const auto count = std::min<std::int64_t>(frames, kStreamBufferFrames);
      if (stream_->Read(std::span(samples).first(count * stream_->Channels()), settings_.loop) ==
          0) {
        return;
      }
    }
  }

  void Refill() {
    // Buffers leave the queue in the order they joined it, so the count is enough and the id is
    // not needed.
    for (int played = Get(AL_BUFFERS_PROCESSED); played > 0; --played, --queued_) {
      ALuint id = 0;
      alSourceUnqueueBuffers(source_, 1, &id);
    }
    const std::size_t sampleCount = kStreamBufferFrames * stream_->Channels();
    // With fewer than eight queued, the slot at `next_` is the oldest and free. The count is
    // tested first, since a queued buffer must not be filled.
    while (queued_ < kStreamBuffers && ring_[next_].Fill(*stream_, sampleCount, settings_.loop)) {
      alSourceQueueBuffers(source_, 1, &ring_[next_].id);
      next_ = (next_ + 1) % kStreamBuffers;
      ++queued_;
    }
  }

  ALuint source_ = 0;
  engine::VoiceSettings settings_;
  bool paused_ = false;
  std::shared_ptr<Buffer> whole_;
  std::unique_ptr<OggReader> stream_;
  std::vector<Buffer> ring_;
  int next_ = 0;
  int queued_ = 0;
};

/// The speaker owns the playback and lets go of it at its end.
class OpenAlSpeaker::PlaybackVoice : public engine::Voice {
 public:
  PlaybackVoice(OpenAlSpeaker& speaker, std::weak_ptr<Playback> playback)
      : speaker_(speaker), playback_(std::move(playback)) {}
  ~PlaybackVoice() override {
    // Letting go of the voice stops the sound. If it has already ended, the speaker is not
    // touched.
    if (const auto playback = playback_.lock()) std::erase(speaker_.playbacks_, playback);
  }

  void Apply(const engine::VoiceSettings& settings) override {
    if (const auto playback = playback_.lock()) playback->Apply(settings);
  }
  void SetPaused(bool paused) override {
    if (const auto playback = playback_.lock()) playback->SetPaused(paused);
  }
  // Also true when the playback had to make room for another.
  bool Ended() const override { return playback_.expired(); }

 private:
  OpenAlSpeaker& speaker_;
  std::weak_ptr<Playback> playback_;
};

/// A voice that nobody hears yet: it keeps the time that its sound would play, and goes on aloud
/// from there once the sound card is open.
class OpenAlSpeaker::TimedVoice : public engine::Voice {
 public:
  TimedVoice(OpenAlSpeaker& speaker, engine::SoundFile sound, const engine::VoiceSettings& settings,
             double seconds)
      : speaker_(speaker),
        sound_(std::move(sound)),
        settings_(settings),
        seconds_(seconds),
        last_(speaker.clock_.Seconds()) {
    // The speaker keeps a bare pointer, which is why the voice cannot be copied and strikes itself
    // out at its end.
    speaker_.timed_.push_back(this);
  }
  ~TimedVoice() override { std::erase(speaker_.timed_, this); }
  TimedVoice(const TimedVoice&) = delete;
  TimedVoice& operator=(const TimedVoice&) = delete;

  void Apply(const engine::VoiceSettings& settings) override {
    if (aloud_) {
      if (sounding_) sounding_->Apply(settings);
      return;
    }
    // The time so far must be counted at the old pitch. Two seconds at pitch 1 and then one at
    // pitch 2 make four seconds of the sound.
    CatchUp();
    settings_ = settings;
  }
  void SetPaused(bool paused) override {
    if (aloud_) {
      if (sounding_) sounding_->SetPaused(paused);
      return;
    }
    CatchUp();
    paused_ = paused;
  }
  bool Ended() const override {
    if (aloud_) return !sounding_ || sounding_->Ended();
    return ended_ || HasPlayedTo(Played());
  }

  /// Counts the time until now, while the speaker's background still holds as it was.
  void CatchUp() {
    played_ = Played();
    last_ = speaker_.clock_.Seconds();
    // Once ended, a voice stays so, even if it is set to loop afterwards.
    ended_ = ended_ || HasPlayedTo(played_);
  }

  void GoOnAloud() {
    CatchUp();
    aloud_ = true;
    if (ended_) return;
    // A looping sound of 4 seconds that has run for 10 goes on at 2. One that does not loop is
    // still short of its length here, so the remainder changes nothing.
    sounding_ = speaker_.Start(sound_, settings_, std::fmod(played_, seconds_));
    if (sounding_ && paused_) sounding_->SetPaused(true);
  }

 private:
  double Played() const {
    if (paused_ || speaker_.suspended_) return played_;
    // The same limits as in `Playback::Apply`, so that silent and audible time run alike.
    return played_ + (speaker_.clock_.Seconds() - last_) * std::clamp(settings_.pitch, 0.1f, 4.f);
  }
  bool HasPlayedTo(double played) const { return !settings_.loop && played >= seconds_; }

  OpenAlSpeaker& speaker_;
  const engine::SoundFile sound_;
  engine::VoiceSettings settings_;
  const double seconds_;
  double played_ = 0;  ///< Seconds of the sound, by `last_`.
  double last_;
  bool paused_ = false;
  bool ended_ = false;
  bool aloud_ = false;
  std::unique_ptr<engine::Voice> sounding_;
};

// The loopback device opens at once, while the sound card is left to `Poll`.
OpenAlSpeaker::OpenAlSpeaker(Kind kind, const engine::Clock& clock)
    : clock_(clock),
      output_(kind == Kind::Loopback ? std::make_unique<Output>(kind) : nullptr),
      mixedFrames_(FramesOnTheClock()) {}

OpenAlSpeaker::~OpenAlSpeaker() = default;

std::unique_ptr<engine::Voice> OpenAlSpeaker::Play(const engine::SoundFile& sound,
                                                   const engine::VoiceSettings& settings) {
  if (output_) return Start(sound, settings, 0);
  const float seconds = sound ? LengthOf(sound) : 0;
  // A length of zero stands for a missing or unreadable sound, which gets no voice.
  if (seconds <= 0) return nullptr;
  return std::make_unique<TimedVoice>(*this, sound, settings, seconds);
}

float OpenAlSpeaker::LengthOf(const engine::SoundFile& sound) {
  // The same address settles it quickly; otherwise the bytes are compared.
  const auto known = std::ranges::find_if(lengths_, [&](const auto& length) {
    return length.first == sound || *length.first == *sound;
  });
  if (known != lengths_.end()) {
    // The latest used stands in front, so the one dropped below has gone unused the longest. An
    // unreadable sound is listed too, with zero, and not opened each time.
    lengths_.splice(lengths_.begin(), lengths_, known);
    return known->second;
  }
  constexpr std::size_t kLengthsKept = 32;
  lengths_.emplace_front(sound, Seconds(sound));
  if (lengths_.size() > kLengthsKept) lengths_.pop_back();
  return lengths_.front().second;
}

std::unique_ptr<engine::Voice> OpenAlSpeaker::Start(const engine::SoundFile& sound,
                                                    const engine::VoiceSettings& settings,
                                                    double fromSeconds) {
  // Decoded before room is made, so that a sound that cannot play pushes out no other.
  const auto playback = sound ? Prepare(sound) : nullptr;
  if (!playback || !MakeRoomFor(settings.priority)) return nullptr;
  playback->Start(settings, fromSeconds);
  playbacks_.push_back(playback);
  return std::make_unique<PlaybackVoice>(*this, playback);
}

void OpenAlSpeaker::OpenSoundCard() {
  try {
    output_ = std::make_unique<Output>(Kind::SoundCard);
  } catch (const std::runtime_error&) {
    engine::Log("There is no sound card: the game runs silent");
    // `timed_` stays as it is, so the voices keep counting and end on time without being heard.
    return;
  }
  mixedFrames_ = FramesOnTheClock();
  // Takes over the position that was set while there was no context to give it to.
  SetListenerPosition(listener_);
  if (suspended_) alcDevicePauseSOFT(output_->device);
  // The list is emptied first, because from now on the voices pass calls on and need no more
  // catching up.
  for (TimedVoice* voice : std::exchange(timed_, {})) voice->GoOnAloud();
}

std::shared_ptr<OpenAlSpeaker::Playback> OpenAlSpeaker::Prepare(const engine::SoundFile& sound) {
  // Each scene loads its clips anew, so the same sound comes at many addresses.
  const auto known = std::ranges::find_if(
      kept_, [&](const KeptSound& kept) { return kept.sound == sound || *kept.sound == *sound; });
  if (known != kept_.end()) {
    kept_.splice(kept_.begin(), kept_, known);
    return std::make_shared<Playback>(known->samples);
  }

  auto reader = OggReader::Open(sound);
  if (!reader) return nullptr;
  // A long sound is not kept: each playback gets a reader of its own and decodes afresh.
  if (reader->Seconds() > kLongestKeptSeconds) return std::make_shared<Playback>(std::move(reader));
  const auto samples = std::make_shared<Buffer>();
  if (!samples->Fill(*reader, reader->SampleCount(), false)) return nullptr;
  // The least recently used go first when there is too much. A sound larger than the whole limit
  // drops out at once, but still plays, because `samples` holds it.
  kept_.push_front({sound, samples});
  while (KeptBytes() > kMaxKeptBytes) kept_.pop_back();
  return std::make_shared<Playback>(samples);
}

bool OpenAlSpeaker::MakeRoomFor(int priority) {
  if (playbacks_.size() < kMaxVoices) return true;
  // The greatest number is the least important, and among equals the one that started first is
  // found. With 128 as the greatest, a new sound of 128 replaces it and one of 200 is refused.
  const auto least = std::ranges::max_element(playbacks_, {}, &Playback::Priority);
  if ((*least)->Priority() < priority) return false;
  playbacks_.erase(least);
  return true;
}

float OpenAlSpeaker::Seconds(const engine::SoundFile& sound) {
  const auto reader = OggReader::Open(sound);
  return reader ? reader->Seconds() : 0;
}

void OpenAlSpeaker::SetListenerPosition(engine::Vec3 position) {
  listener_ = position;
  if (output_) alListener3f(AL_POSITION, position.x, position.y, -position.z);
}

void OpenAlSpeaker::SetSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  // Before the change, because `Played` counts no time while `suspended_` is set.
  for (TimedVoice* voice : timed_) voice->CatchUp();
  suspended_ = suspended;
  if (!output_) return;
  if (output_->loopback) {
    // Without this, the first poll after a break would mix the whole break at once.
    mixedFrames_ = FramesOnTheClock();
  } else if (suspended) {
    alcDevicePauseSOFT(output_->device);
  } else {
    alcDeviceResumeSOFT(output_->device);
  }
}

void OpenAlSpeaker::Poll() {
  // The first picture is shown before the second poll.
  if (!output_ && polls_ < 2 && ++polls_ == 2) OpenSoundCard();
  if (suspended_ || !output_) return;
  // The card's device mixes by itself, so only the streams need feeding.
  if (!output_->loopback) return FeedPlaybacks();

  std::array<std::int16_t, 2 * kMixFrames> samples;
  for (const std::int64_t goal = FramesOnTheClock(); mixedFrames_ < goal;) {
    if (playbacks_.empty() && !onMixed) {
      // With nothing playing and nobody listening, the time is skipped instead of mixed.
      mixedFrames_ = goal;
      return;
    }
    // A lag of 5,000 frames is mixed as 2,048, 2,048 and 904.
    const int frames = static_cast<int>(std::min<std::int64_t>(goal - mixedFrames_, kMixFrames));
    alcRenderSamplesSOFT(output_->device, samples.data(), frames);
    mixedFrames_ += frames;
    if (onMixed) onMixed(std::span(samples).first(2 * frames));
    // Within the loop, so that streams do not run dry while a long lag is made up.
    FeedPlaybacks();
  }
}

void OpenAlSpeaker::FeedPlaybacks() {
  // Dropping the playback is what makes its voice report the end.
  std::erase_if(playbacks_, [](const auto& playback) { return !playback->Feed(); });
}

std::int64_t OpenAlSpeaker::FramesOnTheClock() const {
  // Taken from the whole time and not added up by frame, so rounding errors do not pile up.
  return std::llround(clock_.Seconds() * kRate);
}

std::size_t OpenAlSpeaker::KeptBytes() const {
  std::size_t bytes = 0;
  for (const KeptSound& kept : kept_) bytes += kept.samples->bytes;
  return bytes;
}

}  // namespace desktop
