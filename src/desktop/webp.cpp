/*
 * Reads the size of a WebP picture without decoding it, and prepares the library's decoder to
 * write into a bitmap's own memory; the decode itself is left to the caller.
 */
#include "desktop/webp.h"

#include <webp/decode.h>

namespace desktop {
namespace {

const std::uint8_t* Bytes(std::string_view file) {
  return reinterpret_cast<const std::uint8_t*>(file.data());
}

}  // namespace

std::optional<engine::Vec2> SizeOfWebp(std::string_view file) {
  // "RIFF" is followed by the length of the rest, lowest byte first.
  constexpr std::size_t kHeadBytes = 8;
  if (file.size() < kHeadBytes || !file.starts_with("RIFF")) return std::nullopt;
  std::size_t length = 0;
  // From the highest byte down: bytes 4 to 7 of 10 02 00 00 in hexadecimal give 0x0210, or 528.
  for (int at = 7; at >= 4; --at) length = length << 8 | Bytes(file)[at];
  int width = 0;
  int height = 0;
  if (file.size() - kHeadBytes < length ||
      !WebPGetInfo(Bytes(file), file.size(), &width, &height)) {
    return std::nullopt;
  }
  return engine::Vec2(width, height);
}

bool DecodeInto(engine::Bitmap& bitmap, glm::ivec2 own, WebPDecoderConfig& config) {
  if (!WebPInitDecoderConfig(&config)) return false;
  if (own != glm::ivec2(bitmap.width, bitmap.height)) {
    config.options.use_scaling = 1;
    config.options.scaled_width = bitmap.width;
    config.options.scaled_height = bitmap.height;
  }
  bitmap.pixels.resize(std::size_t{4} * bitmap.width * bitmap.height);
  config.output.colorspace = MODE_rgbA;
  config.output.is_external_memory = true;
  // The decoder keeps a pointer to these pixels, so they must not be resized or freed before the
  // decode ends.
  config.output.u.RGBA = {bitmap.pixels.data(), 4 * bitmap.width, bitmap.pixels.size()};
  return true;
}

}  // namespace desktop
