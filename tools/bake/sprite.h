#pragma once

#include "bake/image.h"

namespace bake {

/// A sprite before it has pixels. Places are in units from the sheet's origin, y down.
struct Sprite {
  std::string id;
  Painter paint;
  Box bounds;
  Point pivot;
  double sharpness = 1;  ///< Its share of the usual density.
};

}  // namespace bake
