#include "bake/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

int Pixels(int units, double density) {
  return std::max(1, static_cast<int>(std::ceil(units * density - 1e-6)));
}

/// Straight RGBA bytes of one premultiplied pixel.
void Unpremultiply(uint32_t pixel, png_byte* out) {
  const uint32_t alpha = pixel >> 24;
  for (int channel = 0; channel < 3; ++channel) {
    const uint32_t value = pixel >> (16 - 8 * channel) & 255;
    out[channel] =
        alpha == 255 || alpha == 0 ? value : std::min(255u, (value * 255 + alpha / 2) / alpha);
  }
  out[3] = alpha;
}

}  // namespace

Box Box::Within(const Box& limit) const {
  return {std::max(left, limit.left), std::max(top, limit.top), std::min(right, limit.right),
          std::min(bottom, limit.bottom)};
}

Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
               cairo_surface_destroy) {
  if (const cairo_status_t status = cairo_surface_status(surface())) {
    throw std::runtime_error(cairo_status_to_string(status));
  }
}

uint32_t* Image::row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()) +
                                     y * cairo_image_surface_get_stride(surface()));
}

void Image::SavePng(const fs::path& file) const {
  const int columns = width();
  std::string bytes;
  std::vector<png_byte> line(columns * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const auto append = [](png_structp from, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(from))->append(reinterpret_cast<char*>(data), size);
  };
  png_set_write_fn(png, &bytes, append, [](png_structp) {});
  png_set_IHDR(png, info, columns, height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Of the filters that suit flat colour, this one is the quickest to undo.
  png_set_filter(png, 0, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < height(); ++y) {
    const uint32_t* pixels = row(y);
    for (int x = 0; x < columns; ++x) Unpremultiply(pixels[x], &line[x * 4]);
    png_write_row(png, line.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  WriteFile(file, bytes);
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
      if (pixels[x] >> 24 == 0) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
    }
  }
  if (ink.width() <= 0) return std::nullopt;
  const Point pixels = scale();
  return Box{box.left + static_cast<int>(ink.left / pixels.x),
             box.top + static_cast<int>(ink.top / pixels.y),
             box.left + Pixels(ink.right, 1 / pixels.x),
             box.top + Pixels(ink.bottom, 1 / pixels.y)};
}

std::optional<Box> FindInk(const Painter& paint, const Box& limit) {
  // Most sprites are small on a large sheet: a rough look says where to look closely.
  View rough(limit, 0.25);
  paint(rough);
  View close(rough.Ink().value_or(limit).Grown(12).Within(limit), 1);
  paint(close);
  return close.Ink();
}

void UseShadowColour(cairo_t* pen, double alpha) {
  cairo_set_source_rgba(pen, 0x3b / 255.0, 0x2a / 255.0, 0x4d / 255.0, alpha);
}

}  // namespace bake
