#include "bake/webp.h"

#include <webp/encode.h>

#include <algorithm>

namespace bake {
namespace {

constexpr int kLargestExactArea = 256 * 256;
/// Of 100. Lower down, gradients break into blocks and outlines grow a haze.
constexpr float kQuality = 86;
/// A pixel fainter than this holds too few bits to tell its own colour.
constexpr uint32_t kFaintAlpha = 32;
/// Colour is stored at half the resolution, so it spreads this many pixels.
constexpr int kColourReach = 2;
/// WebP compresses squares of this side, and a flat one costs next to nothing.
constexpr int kBlockSide = 16;

/// Makes straight ARGB of a premultiplied image. Faint and clear pixels take the colour of their
/// surroundings; left black, they would darken every edge once compressed.
class Straightener {
 public:
  explicit Straightener(const Image& image)
      : whole_{0, 0, image.width(), image.height()},
        from_(image.row(0)),
        to_(whole_.width() * whole_.height()) {}

  std::vector<uint32_t> Run() && {
    uint32_t filling = 0;
    for (int top = 0; top < whole_.bottom; top += kBlockSide) {
      for (int left = 0; left < whole_.right; left += kBlockSide) {
        const Box block = Box{left, top, left + kBlockSide, top + kBlockSide}.Within(whole_);
        const auto nearby = MeanColour(block.Grown(kColourReach).Within(whole_));
        filling = nearby.value_or(filling);
        for (int y = block.top; y < block.bottom; ++y) {
          for (int x = block.left; x < block.right; ++x) {
            to_[y * whole_.right + x] = nearby ? Straight(x, y, filling) : filling;
          }
        }
      }
    }
    return std::move(to_);
  }

 private:
  uint32_t Straight(int x, int y, uint32_t filling) const {
    const uint32_t pixel = from_[y * whole_.right + x];
    const uint32_t alpha = pixel >> 24;
    if (alpha == 255) return pixel;
    Box sample{x, y, x + 1, y + 1};
    if (alpha < kFaintAlpha) sample = sample.Grown(kColourReach).Within(whole_);
    return alpha << 24 | MeanColour(sample).value_or(filling);
  }

  /// Each pixel counts by its alpha; none when all are clear.
  std::optional<uint32_t> MeanColour(const Box& pixels) const {
    uint32_t alpha = 0, red = 0, green = 0, blue = 0;
    for (int y = pixels.top; y < pixels.bottom; ++y) {
      for (int x = pixels.left; x < pixels.right; ++x) {
        const uint32_t pixel = from_[y * whole_.right + x];
        alpha += pixel >> 24;
        red += pixel >> 16 & 255;
        green += pixel >> 8 & 255;
        blue += pixel & 255;
      }
    }
    if (alpha == 0) return std::nullopt;
    const auto mean = [alpha](uint32_t sum) {
      return std::min(255u, (sum * 255 + alpha / 2) / alpha);
    };
    return mean(red) << 16 | mean(green) << 8 | mean(blue);
  }

  const Box whole_;  ///< In pixels.
  const uint32_t* from_;
  std::vector<uint32_t> to_;
};

}  // namespace

std::string EncodeWebp(const Image& image) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    throw std::runtime_error("the WebP library is of another version");
  }
  config.lossless = image.width() * image.height() <= kLargestExactArea;
  config.quality = kQuality;
  config.exact = !config.lossless;  // Keeps the colours that clear pixels were given.
  config.method = 3;
  config.use_sharp_yuv = true;
  config.alpha_filtering = 0;
  config.thread_level = 1;

  std::vector<uint32_t> pixels = Straightener(image).Run();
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
