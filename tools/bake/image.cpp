/*
 * Holds the pixels that painters draw on and maps canvas units to them. A View ties a Box to an
 * Image, MakePen leads from units to pixels, and Ink leads back from painted pixels to units.
 * FindInk joins these to measure what a painter draws.
 */
#include "bake/image.h"

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

// The small allowance keeps rounding noise from adding a pixel: 100 units at 1.1 come to slightly
// over 110 and still give 110.
int Pixels(int units, double density) {
  return std::max(1, static_cast<int>(std::ceil(units * density - 1e-6)));
}

}  // namespace

Box Box::Within(const Box& limit) const {
  return {std::max(left, limit.left), std::max(top, limit.top), std::min(right, limit.right),
          std::min(bottom, limit.bottom)};
}

Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
               cairo_surface_destroy) {
  // Cairo returns a surface in an error state rather than null, so the status has to be asked for.
  if (const cairo_status_t status = cairo_surface_status(surface())) {
    throw std::runtime_error(cairo_status_to_string(status));
  }
}

uint32_t* Image::row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()) +
                                     y * cairo_image_surface_get_stride(surface()));
}

View::View(const Box& box, double density)
    : box(box), image(Pixels(box.width(), density), Pixels(box.height(), density)) {}

Pen View::MakePen() const {
  Pen pen(cairo_create(image.surface()), cairo_destroy);
  cairo_scale(pen.get(), scale().x, scale().y);
  cairo_translate(pen.get(), -box.left, -box.top);
  return pen;
}

std::optional<Box> View::Ink() const {
  const int columns = image.width();
  Box ink{columns, image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    const uint32_t* pixels = image.row(y);
    for (int x = 0; x < columns; ++x) {
      // The top byte is alpha; the faintest trace counts as ink.
      if (pixels[x] >> 24 == 0) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
    }
  }
  if (ink.width() <= 0) return std::nullopt;
  const Point pixels = scale();
  // Rounds outwards, so no ink is cut off. At a scale of 0.25, pixels 3 up to 5 become units 12 to
  // 20.
  return Box{box.left + static_cast<int>(ink.left / pixels.x),
             box.top + static_cast<int>(ink.top / pixels.y),
             box.left + Pixels(ink.right, 1 / pixels.x),
             box.top + Pixels(ink.bottom, 1 / pixels.y)};
}

std::optional<Box> FindInk(const Painter& paint, const Box& limit) {
  // Most sprites are small on a large sheet: a rough look says where to look closely.
  View rough(limit, 0.25);
  paint(rough);
  // Growing by 12 units allows for three rough pixels. If the rough look finds nothing, the whole
  // limit is searched.
  View close(rough.Ink().value_or(limit).Grown(12).Within(limit), 1);
  paint(close);
  return close.Ink();
}

void UseShadowColour(cairo_t* pen, double alpha) {
  cairo_set_source_rgba(pen, 0x3b / 255.0, 0x2a / 255.0, 0x4d / 255.0, alpha);
}

}  // namespace bake
