#pragma once

#include "bake/image.h"

namespace bake {

/// No part of a sticker's edge or shadow lies further than this from the ink, in units.
inline constexpr int kStickerReach = 24;

/// The same drawing on a round white edge that casts a soft shadow.
Painter WithStickerEdge(Painter paint);

}  // namespace bake
