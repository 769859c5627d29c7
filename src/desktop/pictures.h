#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "desktop/picture_memory.h"
#include "engine/ports/screen.h"

// The one decoder of PNG, JPEG and WebP files: the content's pages and pictures from outside alike.
namespace desktop {

/// Asked at least once a row or a scan: false abandons the decode.
using GoOn = std::function<bool()>;

/// Why a decode gave no pixels, when it was abandoned.
inline constexpr char kNoLongerWanted[] = "The picture was no longer wanted";
/// A progressive JPEG of a real export has about ten; each more is another pass over the picture.
inline constexpr int kMostJpegScans = 100;

/// The largest size of that shape within `largest`; `size` itself when it fits already.
glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest);

/// Premultiplied RGBA that fits within `largest`, turned as its EXIF says. A larger picture is
/// scaled down as it is decoded, by the decoder's own scaling where it has one and then each pixel
/// the mean of those that it covers, so that it never stands whole in memory unless its format
/// needs it so. A PNG is read no further than the last row of its last pass. All that the decode
/// allocates is charged to an account of `budget`, where the library allocates it; a decode that
/// finds no room waits for it. Refused, with a reason: what is no picture or is damaged (a warning
/// of its decoder counts), is longer than the screen's largest on a side, would need more than the
/// whole budget, or is a JPEG of more than `kMostJpegScans` scans. Safe on any thread.
engine::FittedPicture DecodeToFit(std::string_view file, glm::ivec2 largest, const GoOn& goOn = {},
                                  PictureBudget& budget = PictureBudget::Shared());
/// The same for the file at `path`. With `keepFitted`, a picture that was scaled, turned, or whose
/// file holds far more than its pixels also comes as a file of its own, without that bulk: JPEG
/// when it is opaque, else the smaller of lossy and lossless WebP.
engine::FittedPicture DecodeFileToFit(const std::string& path, glm::ivec2 largest, bool keepFitted,
                                      const GoOn& goOn);

/// Colours apart from their alpha, as files and windows take them.
engine::Bitmap Unpremultiplied(engine::Bitmap bitmap);
/// A PNG file of premultiplied RGBA. Empty when it cannot be made.
std::string EncodePng(const engine::Bitmap& bitmap);

}  // namespace desktop
