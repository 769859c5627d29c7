#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/ports/screen.h"

// The one decoder of PNG, JPEG and WebP files that are not baked pages, from outside or not.
namespace desktop {

/// Asked at least once a row or a scan: false abandons the decode.
using GoOn = std::function<bool()>;

/// What a decode may hold beside its output, in bytes: a progressive JPEG's coefficients, a
/// lossless WebP's whole picture, an interlaced PNG's, or a WebP's alpha plane. With two decodes at
/// once, a careless picture costs the game no more than twice this above an honest one.
inline constexpr std::size_t kDecodeWorkBytes = 16 << 20;
/// Why a decode gave no pixels, when it was abandoned.
inline constexpr char kNoLongerWanted[] = "The picture was no longer wanted";
/// A progressive JPEG of a real export has about ten; each more is another pass over the picture.
inline constexpr int kMostJpegScans = 100;

/// The largest size of that shape within `largest`; `size` itself when it fits already.
glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest);

/// Premultiplied RGBA that fits within `largest`. A larger picture is scaled down row by row as it
/// is decoded, each pixel the mean of those that it covers, so that it never stands whole in
/// memory. A PNG is read no further than its last row. Refused, with a reason: what is no picture
/// or is damaged (a warning of its decoder counts), is longer than the screen's largest on a side,
/// would hold more than `kDecodeWorkBytes`, or is a JPEG of more than `kMostJpegScans` scans. Safe
/// on any thread.
engine::FittedPicture DecodeToFit(std::string_view file, glm::ivec2 largest, const GoOn& goOn = {});
/// The same for the file at `path`. With `keepFitted`, a scaled picture also comes as a PNG file,
/// and so does one whose file is far larger than its pixels.
engine::FittedPicture DecodeFileToFit(const std::string& path, glm::ivec2 largest, bool keepFitted,
                                      const GoOn& goOn);

/// Colours apart from their alpha, as files and windows take them.
engine::Bitmap Unpremultiplied(engine::Bitmap bitmap);
/// A PNG file of premultiplied RGBA. Empty when it cannot be made.
std::string EncodePng(const engine::Bitmap& bitmap);

}  // namespace desktop
