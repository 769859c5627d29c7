/*
 * Reads a picture's orientation and the size of its metadata from the container's structure,
 * without decoding pixels. `LookThrough` picks a walker by the file's opening bytes; each walker
 * steps from one length field to the next and passes any EXIF block to `OrientationOfExif`.
 * Lengths come from the file, so each is compared with the bytes that remain before it is used. A
 * walk that meets damage stops and returns what it has found so far.
 */
#include "desktop/picture_files.h"

#include <cstdint>

namespace desktop {
namespace {

using Byte = std::uint8_t;

// `char` may be signed: without the cast, a byte of 0xFF would become -1, fail comparisons with
// 0xFF and fill the upper bits of the numbers built below.
Byte At(std::string_view bytes, std::size_t at) { return static_cast<Byte>(bytes[at]); }

// The caller makes sure that `at + count` lies within the bytes, and `count` is at most 4. The
// bytes 01 12 give 0x112.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | At(bytes, at + i);
  return value;
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | At(bytes, at + i);
  return value;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

/// Chunks that change what is shown. Any other ancillary one is bulk.
bool ShowsInPng(std::string_view kind) {
  return kind == "IHDR" || kind == "PLTE" || kind == "IDAT" || kind == "IEND" || kind == "tRNS" ||
         kind == "gAMA" || kind == "sRGB" || kind == "sBIT" || kind == "cHRM";
}

FileLook LookThroughPng(std::string_view file) {
  FileLook look;
  // The 12 bytes around a chunk's data are its length, its kind and the checksum after it. The
  // loop's condition also keeps the subtraction below from wrapping.
  for (std::size_t at = kPngSignature.size(); at + 12 <= file.size();) {
    const std::size_t length = BigEndian(file, at, 4);
    const std::string_view kind = file.substr(at + 4, 4);
    if (length > file.size() - at - 12) break;
    if (kind == "eXIf") look.orientation = OrientationOfExif(file.substr(at + 8, length));
    // A text chunk with 100 bytes of data adds 112. An eXIf chunk counts as bulk too, although its
    // orientation is read.
    if (!ShowsInPng(kind)) look.bulkBytes += length + 12;
    if (kind == "IEND") break;
    at += length + 12;
  }
  return look;
}

FileLook LookThroughJpeg(std::string_view file) {
  FileLook look;
  constexpr Byte kApp1 = 0xE1, kApp14 = 0xEE, kComment = 0xFE, kScan = 0xDA;
  for (std::size_t at = 2; at + 4 <= file.size();) {
    if (At(file, at) != 0xFF) break;
    // Any number of fill bytes may stand before a marker.
    while (at + 1 < file.size() && At(file, at + 1) == 0xFF) ++at;
    // Skipping fill bytes moved `at`, so the room for a marker and its length is checked again.
    if (at + 4 > file.size()) break;
    const Byte marker = At(file, at + 1);
    if (marker == kScan || marker == 0xD9) break;
    // These markers stand alone, with no length after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    // The length includes its own two bytes but not the marker's: a length of 16 means 14 bytes of
    // data and 18 to step over.
    const std::size_t length = BigEndian(file, at + 2, 2);
    if (length < 2 || length > file.size() - at - 2) break;
    const std::string_view data = file.substr(at + 4, length - 2);
    const bool application = marker >= 0xE0 && marker <= 0xEF;
    // Other metadata may use this marker too, so the mark decides whether it is EXIF.
    if (marker == kApp1 && data.starts_with(std::string_view("Exif\0\0", 6))) {
      look.orientation = OrientationOfExif(data);
    }
    // The Adobe segment says how a CMYK file's ink is stored.
    if ((application && marker != kApp14 && length > 18) || marker == kComment) {
      look.bulkBytes += length + 2;
    }
    at += length + 2;
  }
  return look;
}

FileLook LookThroughWebp(std::string_view file) {
  FileLook look;
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const std::string_view kind = file.substr(at, 4);
    const std::size_t length = LittleEndian(file, at + 4, 4);
    if (length > file.size() - at - 8) break;
    if (kind == "EXIF") look.orientation = OrientationOfExif(file.substr(at + 8, length));
    if (kind == "EXIF" || kind == "ICCP" || kind == "XMP ") look.bulkBytes += length + 8;
    // An odd chunk is padded to an even size: a length of 5 steps over 8 + 5 + 1 = 14 bytes.
    at += 8 + length + (length & 1);
  }
  return look;
}

}  // namespace

Orientation OrientationOfExif(std::string_view exif) {
  // The size is given because the mark holds zeros, at the first of which a plain literal would
  // end.
  constexpr std::string_view kMark("Exif\0\0", 6);
  // Offsets inside EXIF count from the TIFF header, so the mark must go before anything is read.
  if (exif.starts_with(kMark)) exif.remove_prefix(kMark.size());
  if (exif.size() < 8) return Orientation::AsStored;
  const bool intel = exif.starts_with("II");
  if (!intel && !exif.starts_with("MM")) return Orientation::AsStored;
  const auto read = [&](std::size_t at, int count) {
    return intel ? LittleEndian(exif, at, count) : BigEndian(exif, at, count);
  };
  if (read(2, 2) != 42) return Orientation::AsStored;
  const std::size_t directory = read(4, 4);
  // At least 8 bytes are present by now, so the subtraction cannot wrap, and the two bytes of the
  // entry count can be read.
  if (directory > exif.size() - 2) return Orientation::AsStored;
  const std::size_t entries = read(directory, 2);
  constexpr std::uint32_t kOrientationTag = 0x112, kShort = 3;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    if (entry + 12 > exif.size()) break;
    if (read(entry, 2) != kOrientationTag || read(entry + 2, 2) != kShort) continue;
    // A short fills the first two bytes of the four-byte value field in either byte order: 00 06
    // 00 00 after MM gives 6, `Clockwise`.
    const std::uint32_t value = read(entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::AsStored;
  }
  return Orientation::AsStored;
}

FileLook LookThrough(std::string_view file) {
  if (file.starts_with(kPngSignature)) return LookThroughPng(file);
  if (file.starts_with("\xFF\xD8")) return LookThroughJpeg(file);
  // The size is checked first, since `substr` throws when it starts beyond the end.
  if (file.size() >= 12 && file.starts_with("RIFF") && file.substr(8, 4) == "WEBP") {
    return LookThroughWebp(file);
  }
  return {};
}

}  // namespace desktop
