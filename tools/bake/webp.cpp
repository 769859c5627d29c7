#include "bake/webp.h"

#include <webp/encode.h>

#include <algorithm>
#include <array>

namespace bake {
namespace {

constexpr int kLargestExactArea = 256 * 256;
/// Of 100. Lower down, gradients break into blocks and outlines grow a haze.
constexpr float kQuality = 86;
/// A pixel fainter than this holds too few bits to tell its own colour.
constexpr uint32_t kFaintAlpha = 32;
/// Colour is stored at half the resolution, so it spreads this many pixels.
constexpr int kColourReach = 2;

/// The straight colour of the pixels within `reach`, each counting by its alpha.
uint32_t ColourAround(const std::vector<const uint32_t*>& rows, int width, int x, int y,
                      int reach) {
  std::array<uint32_t, 4> sums{};
  for (int row = std::max(0, y - reach); row <= y + reach && row < std::ssize(rows); ++row) {
    for (int column = std::max(0, x - reach); column <= x + reach && column < width; ++column) {
      const uint32_t pixel = rows[row][column];
      if (pixel == 0) continue;
      for (int channel = 0; channel < 4; ++channel) sums[channel] += pixel >> 8 * channel & 255;
    }
  }
  const uint32_t alpha = sums[3];
  uint32_t colour = 0;
  for (int channel = 0; alpha > 0 && channel < 3; ++channel) {
    colour |= std::min(255u, (sums[channel] * 255 + alpha / 2) / alpha) << 8 * channel;
  }
  return colour;
}

/// Faint and clear pixels take the colour of their neighbours; left black, they would darken every
/// edge once compressed.
std::vector<uint32_t> Unpremultiply(const Image& image) {
  const int width = image.width();
  std::vector<const uint32_t*> rows(image.height());
  for (int y = 0; y < std::ssize(rows); ++y) rows[y] = image.row(y);
  std::vector<uint32_t> straight;
  straight.reserve(width * rows.size());
  for (int y = 0; y < std::ssize(rows); ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = rows[y][x] >> 24;
      const int reach = alpha < kFaintAlpha ? kColourReach : 0;
      straight.push_back(alpha == 255 ? rows[y][x]
                                      : alpha << 24 | ColourAround(rows, width, x, y, reach));
    }
  }
  return straight;
}

}  // namespace

std::string EncodeWebp(const Image& image) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    throw std::runtime_error("the WebP library is of another version");
  }
  config.lossless = image.width() * image.height() <= kLargestExactArea;
  config.quality = kQuality;
  config.method = 3;
  config.use_sharp_yuv = true;
  config.alpha_filtering = 0;

  std::vector<uint32_t> pixels = Unpremultiply(image);
  std::string file;
  picture.use_argb = true;
  picture.width = picture.argb_stride = image.width();
  picture.height = image.height();
  picture.argb = pixels.data();
  picture.custom_ptr = &file;
  picture.writer = [](const uint8_t* bytes, size_t size, const WebPPicture* from) {
    static_cast<std::string*>(from->custom_ptr)->append(bytes, bytes + size);
    return 1;
  };
  const bool encoded = WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  if (!encoded) throw std::runtime_error("cannot encode a page");
  return file;
}

}  // namespace bake
