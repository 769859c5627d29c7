#pragma once

#include <cstddef>
#include <string_view>

// What a picture's file says beside its pixels, read from its chunks or segments alone.
namespace desktop {

/// EXIF's orientation: 1 is as stored, 2 to 8 turn or mirror it.
enum class Orientation {
  AsStored = 1,
  Mirrored,
  UpsideDown,
  Flipped,
  Transposed,
  Clockwise,
  Transversed,
  Anticlockwise
};

inline bool SwapsSides(Orientation orientation) { return orientation >= Orientation::Transposed; }

struct FileLook {
  Orientation orientation = Orientation::AsStored;
  /// Of what no pixel needs: text, colour profiles, EXIF and other metadata, comments.
  std::size_t bulkBytes = 0;
};

/// The orientation in EXIF's own data, a TIFF header and its first directory, with or without the
/// "Exif" mark before it; as stored when it says none or is damaged.
Orientation OrientationOfExif(std::string_view exif);

/// Walks a PNG's chunks, a JPEG's segments before its first scan, or a WebP's chunks. Unknown or
/// damaged files look plain: the decoder is their judge.
FileLook LookThrough(std::string_view file);

}  // namespace desktop
