/*
 * Writes a header without data first, so that samples land behind it, and lets each Flush
 * overwrite it with the sizes so far. The structure goes out as it lies in memory, so its layout
 * must match the format.
 */
#include "autoplay/wav_file.h"

#include <bit>
#include <stdexcept>

namespace autoplay {
namespace {

static_assert(std::endian::native == std::endian::little);

struct Header {
  char riff[4]{'R', 'I', 'F', 'F'};
  std::uint32_t bytesAfter;
  char format[8]{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  std::uint32_t formatBytes = 16;
  std::uint16_t encoding = 1;
  std::uint16_t channels = 2;
  std::uint32_t rate;
  std::uint32_t bytesASecond;
  std::uint16_t bytesAFrame = 4;
  std::uint16_t bits = 16;
  char data[4]{'d', 'a', 't', 'a'};
  std::uint32_t dataBytes;
};
static_assert(sizeof(Header) == 44);

}  // namespace

WavFile::WavFile(std::string path, int rate)
    : path_(std::move(path)), file_(path_, std::ios::binary), rate_(rate) {
  Flush();
}

void WavFile::Append(std::span<const std::int16_t> samples) {
  file_.write(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
  bytes_ += samples.size_bytes();
}

void WavFile::Flush() {
  // 36 is the header's 44 bytes less the first 8: one frame of 4 bytes gives 40.
  const Header header{
      .bytesAfter = bytes_ + 36, .rate = rate_, .bytesASecond = 4 * rate_, .dataBytes = bytes_};
  file_.seekp(0).write(reinterpret_cast<const char*>(&header), sizeof header);
  // Goes back to the end for the next Append, whose failures also show up here.
  if (!file_.seekp(0, std::ios::end).flush()) throw std::runtime_error("cannot write " + path_);
}

}  // namespace autoplay
