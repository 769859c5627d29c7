/*
 * Lets libvorbisfile decode a sound from memory through callbacks that copy, seek and tell within
 * the shared bytes. `Open` checks the file before it hands out a reader, and `Read` then goes on
 * from wherever the last call stopped.
 */
#include "desktop/ogg_reader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/audio/sound_check.h"

#include <bit>
#include <cerrno>
#include <utility>

namespace desktop {

OggReader::OggReader(engine::SoundFile sound)
    : sound_(std::move(sound)), file_(std::make_unique<OggVorbis_File>()) {}

// `make_unique` zeroes the struct, so this also holds for a reader whose opening failed.
OggReader::~OggReader() { ov_clear(file_.get()); }

std::unique_ptr<OggReader> OggReader::Open(const engine::SoundFile& sound) {
  // The decoder opens every link of a chained file, and reads each one's headers, before it can
  // say how many there are.
  if (!sound || !engine::SoundFault(*sound).empty()) return nullptr;
  std::unique_ptr<OggReader> reader(new OggReader(sound));
  OggVorbis_File* file = reader->file_.get();
  // There is no callback for closing, because the bytes belong to `sound_`. The decoder keeps the
  // reader's address, so the reader must not move.
  if (ov_open_callbacks(reader.get(), file, nullptr, 0, {ReadBytes, Seek, nullptr, Tell}) != 0) {
    return nullptr;
  }
  reader->channels_ = ov_info(file, -1)->channels;
  reader->rate_ = static_cast<int>(ov_info(file, -1)->rate);
  const std::int64_t frames = ov_pcm_total(file, -1);
  if (ov_streams(file) != 1 || reader->channels_ > 2 || reader->rate_ <= 0 ||
      reader->rate_ > 192'000 || frames <= 0 || frames > INT32_MAX) {
    return nullptr;
  }
  reader->sampleCount_ = frames * reader->channels_;
  return reader;
}

std::size_t OggReader::Read(std::span<std::int16_t> samples, bool loop) {
  std::size_t filled = 0;
  bool justRewound = false;
  while (filled < samples.size()) {
    const auto rest = samples.subspan(filled);
    // One call may give far less than was asked for, hence the loop around it.
    const long bytes = ov_read(
        file_.get(), reinterpret_cast<char*>(rest.data()), static_cast<int>(rest.size_bytes()),
        std::endian::native == std::endian::big, sizeof(std::int16_t), true, nullptr);
    if (bytes > 0) {
      filled += bytes / sizeof(std::int16_t);
      // Set by a rewind and cleared by data. If a rewind brings no samples, the second failure in
      // a row ends the loop, which would otherwise never finish.
      justRewound = false;
    } else if (!loop || std::exchange(justRewound, true) || ov_pcm_seek(file_.get(), 0) != 0) {
      break;
    }
  }
  return filled;
}

std::size_t OggReader::ReadBytes(void* into, std::size_t size, std::size_t count, void* reader) {
  auto& self = *static_cast<OggReader*>(reader);
  const std::size_t copied =
      self.sound_->copy(static_cast<char*>(into), size * count, self.position_);
  self.position_ += copied;
  errno = 0;  // The decoder takes the end of the file for a failure if this is left set.
  // Counted in whole items, as `fread` does.
  return copied / size;
}

int OggReader::Seek(void* reader, std::int64_t offset, int whence) {
  auto& self = *static_cast<OggReader*>(reader);
  const std::int64_t size = std::ssize(*self.sound_);
  const std::int64_t target = offset + (whence == SEEK_END   ? size
                                        : whence == SEEK_CUR ? Tell(reader)
                                                             : 0);
  // The end itself is a valid target, since the decoder seeks there to learn the length.
  if (target < 0 || target > size) return -1;
  self.position_ = target;
  return 0;
}

long OggReader::Tell(void* reader) {
  return static_cast<long>(static_cast<OggReader*>(reader)->position_);
}

}  // namespace desktop
