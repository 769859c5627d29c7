/*
 * Encodes tones into Ogg files in memory, plays them through OpenAlSpeaker and checks what is
 * heard and when voices end. The loopback speaker hands its mixed samples to a callback during
 * Poll, so loudness is measured from them. The sound card tests have no samples to look at and go
 * by whether voices have ended. Time comes from a simulated clock throughout. Altered copies of
 * the same tones show which files SoundFault and the speaker refuse.
 */
#include "desktop/openal_speaker.h"

#include "engine/audio/sound_check.h"

#include <gmock/gmock.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace desktop {
namespace {

using engine::VoiceSettings;

/// An Ogg file with a steady tone of 441 Hz.
engine::SoundFile Tone(float seconds, int channels = 1) {
  constexpr int kRate = OpenAlSpeaker::kRate;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state encoder;
  vorbis_block block;
  ogg_stream_state stream;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, kRate, 0.4f);
  vorbis_comment_init(&comment);
  vorbis_analysis_init(&encoder, &info);
  vorbis_block_init(&encoder, &block);
  // Every tone gets the same serial number, so two joined tones cannot be told apart by it.
  ogg_stream_init(&stream, 1);

  std::string file;
  const auto put = [&](ogg_packet& packet) {
    ogg_stream_packetin(&stream, &packet);
    // Flushing after each packet closes its page at once instead of waiting for a full one. The
    // page points into the stream's own memory, so its bytes are copied before the next call.
    for (ogg_page page; ogg_stream_flush(&stream, &page);) {
      file.append(page.header, page.header + page.header_len);
      file.append(page.body, page.body + page.body_len);
    }
  };
  ogg_packet headers[3];
  vorbis_analysis_headerout(&encoder, &comment, &headers[0], &headers[1], &headers[2]);
  for (ogg_packet& header : headers) put(header);
  const int frames = static_cast<int>(seconds * kRate);
  float** samples = vorbis_analysis_buffer(&encoder, frames);
  for (int i = 0; i < frames * channels; ++i) {
    // Vorbis takes one array per channel: i / frames is the channel and i % frames the frame in
    // it. A period is 100 frames, which is 441 Hz at 44,100 frames a second. The amplitude of 0.5
    // is the peak that the tests below expect.
    samples[i / frames][i % frames] = 0.5f * std::sin(i % frames * std::numbers::pi / 50);
  }
  vorbis_analysis_wrote(&encoder, frames);
  // A count of zero ends the stream. Without it the last blocks would stay in the encoder and no
  // page would be marked as the last, which ClaimingFrames looks for.
  vorbis_analysis_wrote(&encoder, 0);
  while (vorbis_analysis_blockout(&encoder, &block) == 1) {
    ogg_packet packet;
    vorbis_analysis(&block, &packet);
    put(packet);
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&encoder);
  vorbis_comment_clear(&comment);
  // The info goes last because the encoder refers to it.
  vorbis_info_clear(&info);
  return std::make_shared<const std::string>(file);
}

class OpenAlSpeakerTest : public testing::Test {
 protected:
  /// Lets the time pass in one frame and gives the loudness, left and right, of its last 20 ms.
  engine::Vec2 Listen(double seconds) {
    std::vector<std::int16_t> heard;
    speaker.onMixed = [&](auto more) { heard.insert(heard.end(), more.begin(), more.end()); };
    clock.Advance(seconds);
    speaker.Poll();
    // The callback holds a reference to the local vector, so it must not outlive this call.
    speaker.onMixed = nullptr;
    engine::Vec2 peak{0};
    // 1764 values are 882 frames of two channels, 20 ms at 44,100 a second. A shorter recording is
    // taken from its start, and an empty one gives zero.
    for (auto i = std::max<std::ptrdiff_t>(0, std::ssize(heard) - 1764); i < std::ssize(heard);
         ++i) {
      // The samples alternate left and right from index 0, so an even index goes to x and an odd
      // one to y.
      peak[i % 2] = std::max(peak[i % 2], std::abs(heard[i]) / 32768.f);
    }
    return peak;
  }

  engine::SimulatedClock clock;
  OpenAlSpeaker speaker{OpenAlSpeaker::Kind::Loopback, clock};
};

/// The parameter is the clip's length: one that is kept whole, and one that is streamed.
class ClipTest : public OpenAlSpeakerTest, public testing::WithParamInterface<float> {
 protected:
  const float length = GetParam();
  const engine::SoundFile tone = Tone(length, 2);
};
INSTANTIATE_TEST_SUITE_P(ShortAndLong, ClipTest, testing::Values(1.f, 5.f));

TEST_P(ClipTest, EndsOnTimeNotCountingAPauseOrTheBackground) {
  EXPECT_FLOAT_EQ(speaker.Seconds(tone), length);
  const auto voice = speaker.Play(tone, {});
  EXPECT_NEAR(Listen(0.5).x, 0.5, 0.05);
  voice->SetPaused(true);
  // Six seconds are longer than either clip, so a voice that counted the pause would have ended.
  // The same holds for the suspension below.
  EXPECT_LT(Listen(6).x, 0.001);
  voice->SetPaused(false);
  speaker.SetSuspended(true);
  EXPECT_EQ(Listen(6).x, 0);
  speaker.SetSuspended(false);
  // With the first 0.5 s this reaches 20 ms before the end, where the tone must still sound. The
  // next 40 ms pass the end.
  EXPECT_NEAR(Listen(length - 0.52).x, 0.5, 0.05);
  EXPECT_FALSE(voice->Ended());
  Listen(0.04);
  EXPECT_TRUE(voice->Ended());
  // Resuming a voice that has ended must not start it again.
  voice->SetPaused(false);
  EXPECT_LT(Listen(0.1).x, 0.001);
}

TEST_P(ClipTest, LoopsWithoutAGapUntilItsVoiceIsDropped) {
  auto voice = speaker.Play(tone, {.loop = true});
  Listen(length - 0.1);
  // The steps begin 0.1 s before the end and cover 0.2 s, so the seam lies in the middle. Each
  // step of 4 ms is longer than one period of the tone and must contain a full peak; even a short
  // gap would lower one.
  for (int step = 0; step < 50; ++step) EXPECT_GT(Listen(0.004).y, 0.4) << step;
  // The argument is a whole VoiceSettings, so leaving out loop would pass its default.
  voice->Apply({.volume = 0.5, .loop = true});
  EXPECT_NEAR(Listen(length).y, 0.25, 0.03);
  voice.reset();
  EXPECT_LT(Listen(0.1).y, 0.001);
}

TEST_F(OpenAlSpeakerTest, APlacedSoundComesFromItsSideAndFadesWithDistance) {
  // At pitch 2 the one-second tone lasts 0.5 s. The three calls of Listen add up to 0.52 s, just
  // past its end.
  const auto voice = speaker.Play(Tone(1), {.pitch = 2, .place = VoiceSettings::Place{{2, 0, 0}}});
  const engine::Vec2 near = Listen(0.1);
  EXPECT_GT(near.y, 2 * near.x);
  // Moving from the origin to -2 doubles the distance from 2 to 4, which should halve the
  // loudness.
  speaker.SetListenerPosition({-2, 0, 0});
  EXPECT_NEAR(Listen(0.1).y, near.y / 2, 0.02);
  Listen(0.32);
  EXPECT_TRUE(voice->Ended());
}

TEST_F(OpenAlSpeakerTest, AStormOfSoundsSharesOneDecodingAndNeverSilencesTheMusic) {
  const auto music = speaker.Play(Tone(5), {.loop = true, .priority = 0});
  const auto pop = Tone(1);
  std::vector<std::unique_ptr<engine::Voice>> voices;
  for (int i = 0; i < 300; ++i) {
    // Each sound is a new string with equal bytes, so the decoding can only be shared by content
    // and not by pointer.
    voices.push_back(speaker.Play(std::make_shared<const std::string>(*pop), {}));
  }
  EXPECT_EQ(speaker.VoiceCount(), OpenAlSpeaker::kMaxVoices);
  // One second of one channel in 16 bits takes two bytes a frame. The 5 s of music are streamed
  // and add nothing.
  EXPECT_EQ(speaker.KeptBytes(), 2u * OpenAlSpeaker::kRate);
  // When the voices run out, the oldest pop gives way to the newest, and the music with its
  // priority 0 stays.
  EXPECT_TRUE(voices.front()->Ended());
  EXPECT_FALSE(voices.back()->Ended());
  EXPECT_FALSE(music->Ended());
}

/// The same sound with the granule of its last page, the length that it claims, set to `frames`.
std::string ClaimingFrames(const std::string& sound, std::int64_t frames) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(sound.size()));
  std::copy(sound.begin(), sound.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(sound.size()));
  std::string changed;
  for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
    if (ogg_page_eos(&page)) {
      // An Ogg page header keeps the granule in bytes 6 to 13, lowest byte first.
      for (int i = 0; i < 8; ++i) page.header[6 + i] = static_cast<unsigned char>(frames >> 8 * i);
      // The checksum covers the header, so without a new one the page would count as damaged and
      // the claimed length would not be what is tested.
      ogg_page_checksum_set(&page);
    }
    changed.append(page.header, page.header + page.header_len);
    changed.append(page.body, page.body + page.body_len);
  }
  ogg_sync_clear(&sync);
  return changed;
}

TEST(SoundCheckTest, RefusesWhatADecoderWouldOpenWholeOrCannotPlay) {
  const std::string tone = *Tone(1);
  std::string damaged = tone;
  // Changes one byte in the middle without mending the checksum of its page.
  damaged[damaged.size() / 2] ^= 0x55;
  // Each sound stands with a part of the expected fault, and an empty one means that it is
  // accepted. A claim of ten minutes passes and one of 24 hours does not, though both files hold
  // one second of tone.
  const std::pair<std::string, std::string> cases[] = {
      {tone, ""},
      {*Tone(1, 2), ""},
      {ClaimingFrames(tone, 10 * 60 * OpenAlSpeaker::kRate), ""},
      {"", "it holds no sound"},
      {"OggS?", "it is no Ogg file"},
      {tone.substr(0, 900), "it ends in the middle of a page"},
      {damaged, "is damaged"},
      {tone + tone, "it holds more than one stream, from its page 4"},
      {tone + "RIFF", "it is damaged after its page"},
      {*Tone(1, 3), "it has 3 channels"},
      {ClaimingFrames(tone, std::int64_t{24} * 3600 * OpenAlSpeaker::kRate), "it lasts longer"},
  };
  for (const auto& [bytes, fault] : cases) {
    if (fault.empty()) {
      EXPECT_EQ(engine::SoundFault(bytes), "");
    } else {
      EXPECT_THAT(engine::SoundFault(bytes), testing::HasSubstr(fault));
    }
  }
}

TEST_F(OpenAlSpeakerTest, WhatIsNoSoundGivesNoVoice) {
  const std::string chained = *Tone(1) + *Tone(1);
  for (const std::string& bytes :
       {std::string(), std::string("OggS?"), Tone(1)->substr(0, 900), chained}) {
    const auto sound = std::make_shared<const std::string>(bytes);
    EXPECT_FALSE(speaker.Play(sound, {}));
    EXPECT_EQ(speaker.Seconds(sound), 0);
  }
}

/// Before the sound card is looked for, which is the mixer's only work here, no voice is heard.
TEST(SoundCardTest, UntilItIsOpenVoicesKeepTheTimeOfTheirSound) {
  engine::SimulatedClock clock;
  OpenAlSpeaker speaker(OpenAlSpeaker::Kind::SoundCard, clock);
  // The only poll of this test. Everything after it moves just the clock, so the voices must work
  // out their ends from the time alone.
  speaker.Poll();
  const auto tone = Tone(1);
  const auto clip = speaker.Play(tone, {});
  const auto fast = speaker.Play(tone, {.pitch = 2});
  const auto loop = speaker.Play(tone, {.loop = true});
  EXPECT_FALSE(speaker.Play(std::make_shared<const std::string>("OggS?"), {}));
  clock.Advance(0.4);
  clip->SetPaused(true);
  clock.Advance(5);
  EXPECT_TRUE(fast->Ended());
  clip->SetPaused(false);
  speaker.SetSuspended(true);
  clock.Advance(5);
  speaker.SetSuspended(false);
  // The clip has now played 0.4 + 0.55 = 0.95 s, as the pause and the suspension do not count. The
  // last 0.1 s takes it past its one second.
  clock.Advance(0.55);
  EXPECT_FALSE(clip->Ended());
  clip->Apply({.volume = 0.5});
  clock.Advance(0.1);
  EXPECT_TRUE(clip->Ended());
  // Neither looping nor resuming may revive a voice that has ended.
  clip->Apply({.loop = true});
  clip->SetPaused(false);
  EXPECT_TRUE(clip->Ended());
  EXPECT_FALSE(loop->Ended());
  // The looping voice still runs, but it takes none of the mixer's voices.
  EXPECT_EQ(speaker.VoiceCount(), 0u);
}

TEST(SoundCardTest, WithoutOneClipsStillEndOnTime) {
  // The mixer reads its drivers once in a process, so this runs in a new one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto play = [] {
    // Must be set before the speaker is made, as the drivers are read only once.
    setenv("ALSOFT_DRIVERS", "wave", true);  // Given no file to write, it cannot be opened.
    engine::SimulatedClock clock;
    OpenAlSpeaker speaker(OpenAlSpeaker::Kind::SoundCard, clock);
    // One voice starts before the card is looked for and one after the polls in which opening it
    // fails. Both must be playing at 0.9 s and over at 1.1 s.
    const auto before = speaker.Play(Tone(1), {});
    for (int frame = 0; frame < 3; ++frame) speaker.Poll();
    const auto after = speaker.Play(Tone(1), {});
    clock.Advance(0.9);
    speaker.Poll();
    const bool playing = !before->Ended() && !after->Ended();
    clock.Advance(0.2);
    speaker.Poll();
    // The exit status carries the verdict to the parent process, and leaving this way runs no
    // destructors.
    std::_Exit(playing && before->Ended() && after->Ended() ? 0 : 1);
  };
  // The last argument is matched against the standard error of the child, so the failure to open a
  // card must also be reported there.
  EXPECT_EXIT(play(), testing::ExitedWithCode(0), "no sound card");
}

}  // namespace
}  // namespace desktop
