#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/ports/screen.h"

namespace desktop {

/// PNG, JPEG or WebP: the size that its header claims, in pixels. None for other bytes, or a header
/// that is cut short.
std::optional<glm::ivec2> SizeOfPicture(std::string_view file);

/// The largest size of that shape within `largest`; `size` itself when it fits already.
glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest);

/// Premultiplied RGBA that fits within `largest`. A larger picture is scaled down row by row as it
/// is decoded, each pixel the mean of those that it covers, so that it never stands whole in
/// memory. No pixels for what is no picture, is damaged, has a side longer than the screen's
/// largest, or is an interlaced PNG that would have to be scaled. Safe on any thread.
engine::Bitmap DecodeToFit(std::string_view file, glm::ivec2 largest);

}  // namespace desktop
