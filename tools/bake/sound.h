#pragma once

#include "bake/system.h"

namespace bake {

/// Plays a tune (.abc) or follows a recipe (.sox), levels the result and writes it into `folder` as
/// the file `ogg`.
void BakeSound(const fs::path& source, const fs::path& folder);

}  // namespace bake
