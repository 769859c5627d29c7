#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small files of every shape that a careless or hostile shelf service can send. Each is made here,
// by the formats' own encoders, so that a test shows the very bytes that break a decoder.
namespace support::pictures {

/// Each pixel's colour follows from its place; `noise` makes it as hard to compress as a photo.
struct Look {
  std::uint32_t width = 16;
  std::uint32_t height = 16;
  bool noise = false;
};

/// A plain PNG, RGBA, not interlaced.
std::string Png(Look look);
/// The same, in seven passes.
std::string InterlacedPng(Look look);
/// A small opaque PNG whose compressed rows run on: `zeroBytes` more zeros inflate past its last
/// row, and then the file is cut short, as a careless writer can leave it.
std::string PngWithDataPastItsRows(Look look, std::size_t zeroBytes, bool cutShort);

/// The same, each with an eXIf chunk that says to turn it so (EXIF's orientation, 1 to 8): its
/// pixels are stored so that, once turned, they are those of `look`.
std::string TurnedPng(Look look, int orientation);
/// A plain PNG with a text chunk of `bytes`, as an export can carry its history.
std::string PngWithText(Look look, std::size_t bytes);
/// A plain PNG whose compressed text and colour profile each inflate to `bytes` zeros.
std::string PngWithSwollenBulk(Look look, std::size_t bytes);

/// Baseline, 4:2:0, at quality 90.
std::string Jpeg(Look look);
/// The same, turned as `TurnedPng` is, as a phone's camera writes it.
std::string TurnedJpeg(Look look, int orientation);
/// Progressive, 4:2:0, as phones and most web exports make them.
std::string PhoneJpeg(Look look);
/// Baseline with arithmetic coding in place of Huffman's.
std::string ArithmeticJpeg(Look look);
/// The same, of these pixels: RGBA, whose alpha is left out.
std::string JpegOf(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                   std::uint32_t height);
/// Progressive, 4:4:4: its decoder holds all its coefficients, 6 bytes a pixel.
std::string ProgressiveJpeg(Look look);
/// Grey, and progressive in many small scans that are each legal: 10 of its DC and 10 of each of
/// its 63 coefficients beside, 640 in all.
std::string JpegOfManyScans(Look look);
/// Grey and progressive in 94 scans, within the decoder's bound: each scan is another pass over
/// all of its coefficients, 2 bytes a pixel.
std::string GreyJpegOfSlowScans(Look look);
/// CMYK, with the marker that says its ink is inverted, as photo software writes it.
std::string CmykJpeg(Look look);
/// A JPEG of `look` whose first marker is preceded by a fill byte and is a comment that hides a
/// frame header of 16 by 16. Its real frame is then made to claim `claimed` pixels a side.
std::string JpegWithFillBytes(Look look, std::uint32_t claimed);

/// Lossless: its decoder holds the whole picture, 4 bytes a pixel.
std::string LosslessWebp(Look look);
/// Lossy, with an alpha plane that its decoder holds whole.
std::string LossyWebpWithAlpha(Look look);
/// Lossy, with a soft alpha compressed losslessly and filtered, as encoders make a smooth alpha:
/// its decoder holds that alpha whole at 4 bytes a pixel, and once more at 1.
std::string LossyWebpWithFilteredAlpha(Look look);
/// The same pixels as a plain PNG.
std::string PngOfSoftAlpha(Look look);
/// Lossy, opaque.
std::string LossyWebp(Look look);
/// Lossless, in a container whose EXIF chunk says to turn it, as `TurnedPng`.
std::string TurnedWebp(Look look, int orientation);
/// Lossless, of `side` by `side` pixels, written bit by bit: its entropy image names `groups`
/// Huffman groups, each of five codes of one symbol, which cost no bits. The decoder builds tables
/// for every group, and then makes all of its pixels from nothing.
std::string LosslessWebpOfManyGroups(std::uint32_t side, std::uint32_t groups);

}  // namespace support::pictures
