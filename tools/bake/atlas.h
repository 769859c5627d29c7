#pragma once

#include "bake/image.h"

namespace bake {

inline constexpr int kMaxPageSide = 4096;
/// Each image's outermost pixels are repeated this far, so that filtering never sees a neighbour.
inline constexpr int kExtrusion = 2;
inline constexpr int kMaxImageSide = kMaxPageSide - 2 * kExtrusion;

struct Atlas {
  /// Where an image's top left pixel lies.
  struct Place {
    size_t page = 0;
    int x = 0;
    int y = 0;
  };

  std::vector<Image> pages;
  std::vector<Place> places;  ///< In the order of the images.
};

/// Packs images of at most `kMaxImageSide` onto pages with little room to spare.
Atlas PackAtlas(const std::vector<Image>& images);

}  // namespace bake
