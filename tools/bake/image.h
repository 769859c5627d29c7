#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "bake/system.h"

namespace bake {

struct Point {
  double x = 0;
  double y = 0;
};

/// Whole canvas units from a sheet's origin, y down as in SVG.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  Point middle() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }
  Box Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  Box Within(const Box& limit) const;
};

using Pen = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

/// Premultiplied ARGB pixels, clear at first.
class Image {
 public:
  Image(int width, int height);

  int width() const { return cairo_image_surface_get_width(surface()); }
  int height() const { return cairo_image_surface_get_height(surface()); }
  cairo_surface_t* surface() const { return surface_.get(); }
  uint32_t* row(int y) const;

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

/// An image that covers a box exactly.
struct View {
  /// `density` is in pixels per unit; it is met as closely as whole pixels allow.
  View(const Box& box, double density);

  Point scale() const {
    return {1.0 * image.width() / box.width(), 1.0 * image.height() / box.height()};
  }

  /// Draws on the image in canvas units.
  Pen MakePen() const;

  /// The box around all that is not clear.
  std::optional<Box> Ink() const;

  Box box;
  Image image;
};

/// Draws something into a clear view, at whatever place and sharpness the view has.
using Painter = std::function<void(View&)>;

/// The box around what the painter draws inside `limit`.
std::optional<Box> FindInk(const Painter& paint, const Box& limit);

/// The darkest colour of the game, used for all shadows.
void UseShadowColour(cairo_t* pen, double alpha);

}  // namespace bake
