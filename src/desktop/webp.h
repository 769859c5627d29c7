#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/ports/screen.h"

struct WebPDecoderConfig;

namespace desktop {

/// In pixels, without decoding; none unless the bytes are a WebP file that is not cut short.
std::optional<engine::Vec2> SizeOfWebp(std::string_view file);

/// Sets a decoder up to give `bitmap`, premultiplied, from a picture of `own` pixels, scaled when
/// the bitmap is smaller. False when the library cannot be set up.
bool DecodeInto(engine::Bitmap& bitmap, glm::ivec2 own, WebPDecoderConfig& config);

}  // namespace desktop
