#pragma once

#include <string>

#include "bake/image.h"

namespace bake {

/// The bytes of a WebP file with straight alpha. Alpha is kept exactly; so are the colours of a
/// small image, where there is little to save.
std::string EncodeWebp(const Image& image);

}  // namespace bake
