#include "bake/sticker.h"

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

// The edge is a contour of the blurred ink, which rounds corners and notches alike. Blurred by 6
// units, a straight side falls to 5% at 10 units, where it loses 1.7% with each further unit.
constexpr double kEdgeBlur = 6;
constexpr double kEdgeLevel = 0.05;
constexpr double kEdgeSlope = 0.017;

constexpr double kShadowDrop = 8;
constexpr double kShadowBlur = 1.6;
constexpr double kShadowAlpha = 0.25;

/// One value from 0 to 1 for each pixel, row by row.
struct Coverage {
  int width;
  int height;
  std::vector<float> values = std::vector<float>(width * height);
};

/// Blurs the columns and transposes, so that twice makes a whole Gaussian blur.
Coverage BlurAndTurn(const Coverage& from, double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> weights;
  float total = 0;
  for (int i = -radius; i <= radius; ++i) {
    total += weights.emplace_back(std::exp(-i * i / (2 * sigma * sigma)));
  }
  Coverage to{from.height, from.width};
  for (int y = 0; y < from.height; ++y) {
    std::vector<float> sums(from.width);
    for (int i = std::max(0, y - radius); i < std::min(from.height, y + radius + 1); ++i) {
      const float weight = weights[i - y + radius] / total;
      for (int x = 0; x < from.width; ++x) sums[x] += weight * from.values[i * from.width + x];
    }
    for (int x = 0; x < from.width; ++x) to.values[x * to.width + y] = sums[x];
  }
  return to;
}

Coverage Blur(const Coverage& from, double sigma) {
  return BlurAndTurn(BlurAndTurn(from, sigma), sigma);
}

Coverage AlphaOf(const Image& image) {
  Coverage alpha{image.width(), image.height()};
  for (int y = 0; y < alpha.height; ++y) {
    std::transform(image.row(y), image.row(y) + alpha.width, &alpha.values[y * alpha.width],
                   [](uint32_t pixel) { return (pixel >> 24) / 255.0f; });
  }
  return alpha;
}

/// Paints the pen's colour through the coverage, `drop` pixels lower.
void Stamp(cairo_t* pen, const Coverage& coverage, double drop) {
  const Image mask(coverage.width, coverage.height);
  for (int y = 0; y < coverage.height; ++y) {
    const float* values = &coverage.values[y * coverage.width];
    std::transform(values, values + coverage.width, mask.row(y),
                   [](float value) { return static_cast<uint32_t>(value * 255 + 0.5f) << 24; });
  }
  cairo_surface_mark_dirty(mask.surface());
  cairo_mask_surface(pen, mask.surface(), 0, drop);
}

}  // namespace

Painter WithStickerEdge(Painter paint) {
  return [paint = std::move(paint)](View& view) {
    paint(view);
    const double density = view.scale().y;
    Coverage edge = Blur(AlphaOf(view.image), kEdgeBlur * density);
    for (float& value : edge.values) {
      const double pixels_inside = (value - kEdgeLevel) / kEdgeSlope * density;
      value = std::clamp(pixels_inside + 0.5, 0.0, 1.0);
    }
    const Pen pen(cairo_create(view.image.surface()), cairo_destroy);
    cairo_set_operator(pen.get(), CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgb(pen.get(), 1, 1, 1);
    Stamp(pen.get(), edge, 0);
    UseShadowColour(pen.get(), kShadowAlpha);
    Stamp(pen.get(), Blur(edge, kShadowBlur * density), kShadowDrop * density);
  };
}

}  // namespace bake
