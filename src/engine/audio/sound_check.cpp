#include "engine/audio/sound_check.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::size_t kPageHeader = 27;
constexpr int kFirstOfAStream = 0x02;
constexpr int kMostRate = 192'000;

/// Little-endian, as the pages keep their numbers.
std::uint64_t Number(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t number = 0;
  for (int i = size - 1; i >= 0; --i)
    number = number << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return number;
}

/// The checksum of a page, taken with its own field as zero.
std::uint32_t Checksum(std::string_view page) {
  static const auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t value = i << 24;
      for (int bit = 0; bit < 8; ++bit)
        value = value << 1 ^ (value & 0x80000000u ? 0x04c11db7u : 0);
      table[i] = value;
    }
    return table;
  }();
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto byte = i >= 22 && i < 26 ? 0 : static_cast<std::uint8_t>(page[i]);
    sum = sum << 8 ^ kTable[(sum >> 24 ^ byte) & 0xFF];
  }
  return sum;
}

}  // namespace

std::string SoundFault(std::string_view bytes) {
  // A decoder skips a page whose checksum is wrong and looks for the next one inside it, so every
  // page is checked here as the decoder would take it, and the pages must follow one another.
  std::uint32_t serial = 0;
  int channels = 0;
  std::uint64_t rate = 0;
  std::int64_t frames = 0;
  std::size_t at = 0;
  for (int page = 0; at < bytes.size(); ++page) {
    if (bytes.size() - at < kPageHeader || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) {
      return page == 0 ? "it is no Ogg file"
                       : "it is damaged after its page " + std::to_string(page);
    }
    const auto flags = static_cast<std::uint8_t>(bytes[at + 5]);
    const auto granule = static_cast<std::int64_t>(Number(bytes, at + 6, 8));
    const auto segments = static_cast<std::uint8_t>(bytes[at + 26]);
    if (bytes.size() - at < kPageHeader + segments) return "it ends in the middle of a page";
    std::size_t size = kPageHeader + segments;
    for (int i = 0; i < segments; ++i)
      size += static_cast<std::uint8_t>(bytes[at + kPageHeader + i]);
    if (bytes.size() - at < size) return "it ends in the middle of a page";
    const std::string_view whole = bytes.substr(at, size);
    if (Checksum(whole) != Number(whole, 22, 4)) {
      return "its page " + std::to_string(page + 1) + " is damaged";
    }

    if (page == 0) {
      // The first packet says what the stream is: 1, "vorbis", a version of 0, then its channels
      // and rate.
      const std::string_view packet = whole.substr(kPageHeader + segments);
      if (!(flags & kFirstOfAStream) || packet.size() < 16 || packet.substr(0, 7) != "\x01vorbis" ||
          Number(packet, 7, 4) != 0) {
        return "it is no Vorbis sound";
      }
      serial = static_cast<std::uint32_t>(Number(whole, 14, 4));
      channels = static_cast<std::uint8_t>(packet[11]);
      rate = Number(packet, 12, 4);
      if (channels < 1 || channels > 2) return "it has " + std::to_string(channels) + " channels";
      if (rate < 1 || rate > kMostRate)
        return "its rate of " + std::to_string(rate) + " Hz is not one";
    } else if (flags & kFirstOfAStream || Number(whole, 14, 4) != serial) {
      // Another link, or a stream beside the first: a decoder would open each of them whole.
      return "it holds more than one stream, from its page " + std::to_string(page + 1);
    }
    if (granule != -1) frames = granule;
    at += size;
  }
  if (frames <= 0) return "it holds no sound";
  if (static_cast<double>(frames) / static_cast<double>(rate) > kLongestSound) {
    return "it lasts longer than " + std::to_string(static_cast<int>(kLongestSound)) + " seconds";
  }
  return "";
}

}  // namespace engine
