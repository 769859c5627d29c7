#pragma once

#include <optional>
#include <string_view>

#include "engine/ports/screen.h"

namespace desktop {

/// In pixels, without decoding; none unless the bytes are a WebP file that is not cut short.
std::optional<engine::Vec2> SizeOfWebp(std::string_view file);

/// RGBA, premultiplied; no pixels when the file is damaged.
engine::Bitmap DecodeWebp(std::string_view file);

}  // namespace desktop
