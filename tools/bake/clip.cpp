/*
 * Loads, measures, trims, mixes and loops sound held as interleaved samples in one vector, where a
 * frame is one sample for each channel. Lengths count frames and are multiplied by the channels
 * before they index the vector, so that cuts fall between frames.
 */
#include "bake/clip.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace bake {
namespace {

// Shares of the peak below which a clip has not begun, and has ended.
constexpr float kStartLevel = 0.004f;
constexpr float kEndLevel = 0.006f;

constexpr size_t kFadeFrames = kSampleRate / 25;
constexpr size_t kCrossFadeFrames = kSampleRate / 4;
constexpr size_t kMeterWindowFrames = kSampleRate * 4 / 10;
constexpr size_t kEarWindowFrames = kSampleRate / 5;

void FadeEnd(std::vector<float>& samples, size_t count) {
  // The last sample becomes 0: with a count of 4 the factors, in order of play, are 0.75, 0.5,
  // 0.25 and 0.
  for (size_t i = 0; i < count; ++i) samples[samples.size() - 1 - i] *= 1.0f * i / count;
}

}  // namespace

Clip Clip::Load(const fs::path& file, int channels) {
  const std::string bytes = ReadFile(file);
  // The file is bare floats in the machine's byte order; bytes after the last whole float are
  // dropped.
  Clip clip{channels, std::vector<float>(bytes.size() / sizeof(float))};
  std::copy_n(bytes.data(), clip.samples.size() * sizeof(float),
              reinterpret_cast<char*>(clip.samples.data()));
  return clip;
}

void Clip::Save(const fs::path& file) const {
  WriteFile(file, {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)});
}

float Clip::Peak() const {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

double Clip::Loudness() const {
  // The meter works in blocks of 400 ms, so a shorter clip is filled up with silence to make one.
  std::vector<float> padded = samples;
  padded.resize(std::max(frames(), kMeterWindowFrames) * channels);
  // Starting a meter rewrites tables that all meters share.
  static std::mutex one_at_a_time;
  const std::lock_guard lock(one_at_a_time);
  ebur128_state* meter = ebur128_init(channels, kSampleRate, EBUR128_MODE_I);
  ebur128_add_frames_float(meter, padded.data(), padded.size() / channels);
  double loudness = 0;
  ebur128_loudness_global(meter, &loudness);
  ebur128_destroy(&meter);
  // Makes up for that silence: a clip of 200 ms fills half the window and gets 10 * log10(2),
  // about 3 dB, back. Shorter ones get no more.
  const double heard = std::clamp(frames(), kEarWindowFrames, kMeterWindowFrames);
  return loudness + 10 * std::log10(kMeterWindowFrames / heard);
}

void Clip::Amplify(double factor) {
  for (float& sample : samples) sample *= factor;
}

// Samples are paired by index, so both clips need the same number of channels.
void Clip::MixIn(const Clip& other) {
  samples.resize(std::max(samples.size(), other.samples.size()));
  for (size_t i = 0; i < other.samples.size(); ++i) samples[i] += other.samples[i];
}

void Clip::MakeMono() {
  std::vector<float> mono(frames());
  for (size_t i = 0; i < mono.size() * channels; ++i) mono[i / channels] += samples[i] / channels;
  *this = {1, std::move(mono)};
}

void Clip::Trim() {
  const auto above = [peak = Peak()](float share) {
    return [level = peak * share](float sample) { return std::abs(sample) > level; };
  };
  // In silence no sample passes, so `first` is the frame count and `last` is 0; the min below then
  // keeps the erase within the emptied vector.
  const size_t first =
      (std::ranges::find_if(samples, above(kStartLevel)) - samples.begin()) / channels;
  const size_t last =
      (samples.rend() - std::find_if(samples.rbegin(), samples.rend(), above(kEndLevel))) /
      channels;
  samples.resize(last * channels);
  samples.erase(samples.begin(), samples.begin() + std::min(first, last) * channels);
  FadeEnd(samples, std::min(kFadeFrames, frames() / 4) * channels);
}

void Clip::FadeOutBy(size_t length) {
  if (frames() <= length) return;
  samples.resize(length * channels);
  FadeEnd(samples, length / 3 * channels);
}

void Clip::FoldTail(size_t length) {
  std::vector<float> folded(length * channels);
  // With a length of 4 frames, frame 5 is added to frame 1, so what rings on past the end sounds
  // over the start of the loop.
  for (size_t i = 0; i < samples.size(); ++i) folded[i % folded.size()] += samples[i];
  samples = std::move(folded);
}

void Clip::CrossFadeEnds() {
  const size_t overlap = std::min(kCrossFadeFrames, frames() / 4) * channels;
  const size_t length = samples.size() - overlap;
  for (size_t i = 0; i < overlap; ++i) {
    // The squares of sine and cosine add up to 1, which keeps the power even. The first sample
    // becomes the one that used to follow the new last one, so the loop closes without a jump.
    const double turn = std::numbers::pi / 2 * i / overlap;
    samples[i] = samples[i] * std::sin(turn) + samples[length + i] * std::cos(turn);
  }
  samples.resize(length);
}

}  // namespace bake
