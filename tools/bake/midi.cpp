/*
 * Measures how long a MIDI file plays, and lengthens one so that its last notes can ring out.
 * Reader walks the bytes with one cursor and gathers the Timing that both functions work from.
 * Bytes are read through at(), so a read past the end throws.
 */
#include "bake/midi.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace bake {
namespace {

// These are the low bytes of two big-endian 16-bit numbers in the header.
constexpr size_t kFormatByte = 9;
constexpr size_t kTrackCountByte = 11;
constexpr int kBeatsToRing = 12;

struct Timing {
  uint32_t ticks_per_beat = 0;
  uint32_t last_tick = 0;
  std::map<uint32_t, uint32_t> beat_microseconds{{0, 500'000}};  ///< From each tick on.
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  Timing Read() {
    at_ = 12;
    timing_.ticks_per_beat = Number(2);
    while (at_ < bytes_.size()) ReadTrack();
    return timing_;
  }

 private:
  void ReadTrack() {
    at_ += 4;
    const size_t length = Number(4);
    const size_t end = at_ + length;
    uint32_t tick = 0;
    uint8_t status = 0;
    while (at_ < end) {
      tick += VariableNumber();
      // Without a new status byte, the previous one goes on applying.
      if (bytes_.at(at_) & 0x80) status = Number(1);
      if (status < 0xf0) {
        // Statuses 0xc0 to 0xdf carry one data byte, the other channel messages two.
        at_ += (status & 0xe0) == 0xc0 ? 1 : 2;
        continue;
      }
      const bool is_tempo = status == 0xff && Number(1) == 0x51;
      const uint32_t size = VariableNumber();
      if (is_tempo) {
        timing_.beat_microseconds[tick] = Number(size);
      } else {
        at_ += size;
      }
    }
    timing_.last_tick = std::max(timing_.last_tick, tick);
  }

  uint32_t Number(size_t size) {
    uint32_t number = 0;
    while (size-- > 0) number = number << 8 | static_cast<uint8_t>(bytes_.at(at_++));
    return number;
  }

  uint32_t VariableNumber() {
    for (uint32_t number = 0;;) {
      const uint32_t byte = Number(1);
      // Seven bits come from each byte: 0x81 0x48 gives 1 * 128 + 72 = 200.
      number = number << 7 | (byte & 0x7f);
      if (byte < 0x80) return number;
    }
  }

  const std::string& bytes_;
  size_t at_ = 0;
  Timing timing_;
};

}  // namespace

double MidiSeconds(const std::string& midi) {
  const Timing timing = Reader(midi).Read();
  // abc2midi ends its tracks a few ticks late; the music ends on a sixteenth note.
  const uint32_t sixteenth = timing.ticks_per_beat / 4;
  // Rounds to the nearest sixteenth: at 480 ticks a beat, 1925 becomes 1920.
  uint32_t end = (timing.last_tick + sixteenth / 2) / sixteenth * sixteenth;
  double seconds = 0;
  // Goes backwards, so each tempo lasts from its own tick to the start of the one after it.
  for (auto change = timing.beat_microseconds.rbegin(); change != timing.beat_microseconds.rend();
       ++change) {
    if (change->first >= end) continue;
    seconds += 1e-6 * change->second * (end - change->first) / timing.ticks_per_beat;
    end = change->first;
  }
  return seconds;
}

std::string WithRoomToRing(const std::string& midi) {
  using std::string_literals::operator""s;
  const Timing timing = Reader(midi).Read();
  const uint32_t end = timing.last_tick + kBeatsToRing * timing.ticks_per_beat;
  // One more track, which holds nothing but its own late end.
  std::string longer = midi + "MTrk\0\0\0\7"s;
  // Always four bytes, which with the three of the end mark make the 7 in the track's header.
  for (const int shift : {21, 14, 7}) longer += static_cast<char>(0x80 | (end >> shift));
  longer += static_cast<char>(end & 0x7f);
  longer += "\xff\x2f\0"s;
  // Format 1 plays its tracks together.
  longer[kFormatByte] = 1;
  ++longer[kTrackCountByte];
  return longer;
}

}  // namespace bake
