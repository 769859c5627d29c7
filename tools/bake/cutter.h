#pragma once

#include "bake/sprite.h"

namespace bake {

/// Cuts a picture into interlocking pieces. Gives, back to front: `board`, then every `hollow-N`,
/// every `placed-N` and every `piece-N`, with N in reading order.
std::vector<Sprite> CutIntoPieces(const Sprite& picture, int columns, int rows);

}  // namespace bake
