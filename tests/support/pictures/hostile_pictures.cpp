/*
 * Builds PNG, JPEG and WebP files in memory whose shape is hard on a decoder: turned by EXIF,
 * split into hundreds of scans, swelling when inflated, cut short or contradicting themselves.
 * Most begin with the repeatable pixels of `Pixels`, go through `Stored` if they are to be turned,
 * and end in one of the library encoders. What a library would not write itself is spliced into
 * its output afterwards, or the file is put together by hand from chunks, segments or single bits.
 * Each result is the file's bytes in a string.
 */
#include "support/pictures/hostile_pictures.h"

// Each encoder reports a failure by a long jump or a code; a fixture that cannot be made is a
// broken test, so each throws.
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace support::pictures {
namespace {

using Byte = std::uint8_t;

// A gradient, red along x and green along y, with noise on the colours if asked. The noise comes
// from a xorshift with a fixed seed, so the same look gives the same bytes in each run.
std::vector<Byte> Pixels(Look look, int channels, bool varyingAlpha = false) {
  // The leading size_t makes the whole product 64 bits wide where size_t is; the 32-bit sides
  // alone could overflow.
  std::vector<Byte> pixels(std::size_t{1} * look.width * look.height * channels);
  std::uint32_t state = 2463534242u;
  Byte* at = pixels.data();
  for (std::uint32_t y = 0; y < look.height; ++y) {
    for (std::uint32_t x = 0; x < look.width; ++x) {
      const Byte base[4] = {static_cast<Byte>(x * 255 / look.width),
                            static_cast<Byte>(y * 255 / look.height), 128,
                            static_cast<Byte>(varyingAlpha ? (x + y) % 256 : 255)};
      for (int i = 0; i < channels; ++i) {
        Byte value = base[i % 4];
        if (look.noise && i < 3) {
          state ^= state << 13;
          state ^= state >> 17;
          state ^= state << 5;
          // Half the gradient plus 0 to 127 of noise is at most 254, so it cannot wrap.
          value = static_cast<Byte>(value / 2 + (state & 0x7F));
        }
        *at++ = value;
      }
    }
  }
  return pixels;
}

/// Opaque in the middle and fading out towards the corners, as a soft cut-out: many levels,
/// smooth enough that an encoder compresses them best by prediction, not as a palette.
std::vector<Byte> SoftAlphaPixels(Look look) {
  std::vector<Byte> pixels = Pixels(look, 4);
  const double middle[2] = {look.width / 2.0, look.height / 2.0};
  // Twice the square of a third of the width, as in a bell curve. At a width of 300 it is 20000:
  // the middle has alpha 255, and a point 150 pixels beside it 255 * exp(-1.125), which is 82. The
  // height plays no part, so the fade is round in an oblong picture too.
  const double spread = 2.0 * look.width * look.width / 9;
  for (std::uint32_t y = 0; y < look.height; ++y) {
    for (std::uint32_t x = 0; x < look.width; ++x) {
      const double dx = x - middle[0], dy = y - middle[1];
      pixels[(std::size_t{1} * y * look.width + x) * 4 + 3] =
          static_cast<Byte>(255 * std::exp(-(dx * dx + dy * dy) / spread));
    }
  }
  return pixels;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// The length counts the data alone, while the checksum covers kind and data, hence the 4 bytes
// skipped. An empty chunk thus takes 12 bytes. `kind` must have four letters.
std::string Chunk(const std::string& kind, const std::string& data) {
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += kind + data;
  const auto* bytes = reinterpret_cast<const Byte*>(chunk.data() + 4);
  AppendBigEndian(chunk, static_cast<std::uint32_t>(crc32(0, bytes, chunk.size() - 4)));
  return chunk;
}

/// What is stored so that, turned as EXIF's `orientation` says, the pixels are those given.
std::vector<Byte> Stored(const std::vector<Byte>& shown, int width, int height, int orientation,
                         int channels, std::uint32_t& storedWidth) {
  // Orientations 5 to 8 exchange the axes. A shown picture of 3 by 2 with orientation 6 is stored
  // as 2 by 3: its top right pixel (2, 0) goes to (0, 0) and its top left one to (0, 2).
  const bool swaps = orientation >= 5;
  const int sw = swaps ? height : width;
  const int sh = swaps ? width : height;
  std::vector<Byte> stored(shown.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = sw - 1 - x;
          break;
        case 3:
          sx = sw - 1 - x, sy = sh - 1 - y;
          break;
        case 4:
          sy = sh - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = sh - 1 - x;
          break;
        case 7:
          sx = sw - 1 - y, sy = sh - 1 - x;
          break;
        case 8:
          sx = sw - 1 - y, sy = x;
          break;
        default:
          break;
      }
      for (int i = 0; i < channels; ++i) {
        stored[(std::size_t{1} * sy * sw + sx) * channels + i] =
            shown[(std::size_t{1} * y * width + x) * channels + i];
      }
    }
  }
  // The callers derive the height from this: 6 pixels of 4 bytes at a stored width of 2 give 24 /
  // 4 / 2 = 3 rows.
  storedWidth = sw;
  return stored;
}

/// EXIF's own data, big-endian, with one entry: the orientation.
std::string Exif(int orientation) {
  // The explicit 19 is needed because the literal holds zero bytes, at which it would otherwise
  // end. The orientation is the low byte of a big-endian number, and the whole comes to 26 bytes.
  return std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) +
         static_cast<char>(orientation) + std::string(6, '\0');
}

// Called by libpng for each piece of output; the I/O pointer is the string given to
// `png_set_write_fn`.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

std::string EncodePngOf(const std::vector<Byte>& pixels, std::uint32_t width, std::uint32_t height,
                        bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(height);
  for (std::uint32_t y = 0; y < height; ++y) {
    rows[y] = const_cast<Byte*>(&pixels[std::size_t{4} * width * y]);
  }
  // A libpng error jumps back to here and enters the branch. `out` and `rows` are made before this
  // point, so the throw destroys them as usual; an object with a destructor made further down
  // could be jumped over.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot make a PNG");
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Takes all rows at once, because an interlaced file needs several passes over them.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string EncodePng(Look look, bool interlaced, int orientation = 1) {
  std::uint32_t width = look.width;
  const std::vector<Byte> pixels =
      Stored(Pixels(look, 4), look.width, look.height, orientation, 4, width);
  std::string out =
      EncodePngOf(pixels, width, static_cast<std::uint32_t>(pixels.size() / 4 / width), interlaced);
  // Orientation 1 means shown as stored, so such a file gets no eXIf chunk at all.
  if (orientation == 1) return out;
  // Before the first IDAT, as its writers place it.
  return out.insert(out.find("IDAT") - 4, Chunk("eXIf", Exif(orientation)));
}

// `manager` must stay the first member: libjpeg knows only its address, which `JumpOut` casts back
// to the whole struct to reach `jump`.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Stands in for libjpeg's own handler, which would end the process. libjpeg does not expect this
// function to return.
[[noreturn]] void JumpOut(j_common_ptr jpeg) {
  std::longjmp(reinterpret_cast<JpegFailure*>(jpeg->err)->jump, 1);
}

enum class JpegKind { Baseline, Progressive, Phone, Arithmetic, ManyScans, SlowScans, Cmyk, Given };

// 640 scans, one for each of the ten bits of each of the 64 coefficients. Bit 9 comes first with 0
// as its previous bit; after that each scan refines the one before, as (9, 8), (8, 7) down to (1,
// 0). A decoder has to go over the picture's blocks again for each scan.
std::vector<jpeg_scan_info> ManyScans() {
  constexpr int kFirstBit = 9;
  std::vector<jpeg_scan_info> scans;
  for (int band = 0; band < 64; ++band) {
    for (int bit = kFirstBit; bit >= 0; --bit) {
      const int previous = bit == kFirstBit ? 0 : bit + 1;
      scans.push_back({1, {0, 0, 0, 0}, band, band, previous, bit});
    }
  }
  return scans;
}

/// 94 scans: the DC in ten bits, each of the 63 coefficients beside in one scan at half its
/// precision, and the lowest 21 of them refined to the full.
std::vector<jpeg_scan_info> SlowScans() {
  std::vector<jpeg_scan_info> scans;
  for (int bit = 9; bit >= 0; --bit)
    scans.push_back({1, {0, 0, 0, 0}, 0, 0, bit == 9 ? 0 : bit + 1, bit});
  // From 0 to 1 means a first pass that leaves out the lowest bit. The next loop adds that bit for
  // bands 1 to 21; for 22 to 63 it is not in the file.
  for (int band = 1; band < 64; ++band) scans.push_back({1, {0, 0, 0, 0}, band, band, 0, 1});
  for (int band = 1; band <= 21; ++band) scans.push_back({1, {0, 0, 0, 0}, band, band, 1, 0});
  return scans;
}

// Encodes the look's own pixels, or `given`, which must be RGBA of exactly the look's size: rows
// are read from it unchecked.
std::string EncodeJpeg(Look look, JpegKind kind, const std::vector<Byte>* given = nullptr) {
  const bool cmyk = kind == JpegKind::Cmyk;
  const bool grey = kind == JpegKind::ManyScans || kind == JpegKind::SlowScans;
  // The two kinds with a scan list are grey, since their scans name component 0 alone.
  const int channels = cmyk || given ? 4 : grey ? 1 : 3;
  const std::vector<Byte> pixels = given ? *given : Pixels(look, channels);
  // libjpeg keeps only a pointer to the list, so it has to live until the compression is finished.
  // Kinds without a scan list of their own do not hand it over.
  const std::vector<jpeg_scan_info> scans = kind == JpegKind::SlowScans ? SlowScans() : ManyScans();
  jpeg_compress_struct jpeg{};
  JpegFailure failure{};
  jpeg.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JumpOut;
  // Starts as null, so that `jpeg_mem_dest` has the library allocate the output, which is then
  // freed here with `free`.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Errors in the calls below land here. The vectors are made above it, so that the throw still
  // destroys them.
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&jpeg);
    std::free(buffer);
    throw std::runtime_error("cannot make a JPEG");
  }
  jpeg_create_compress(&jpeg);
  jpeg_mem_dest(&jpeg, &buffer, &size);
  jpeg.image_width = look.width;
  jpeg.image_height = look.height;
  jpeg.input_components = channels;
  jpeg.in_color_space = given ? JCS_EXT_RGBA : cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
  // Reads the input colour space, so that has to be set before; it also resets the other settings,
  // so quality, sampling and scans come after.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 90, TRUE);
  // Full sampling for each component keeps the colour at full resolution. `Phone` is progressive
  // too, but stays with the default, which halves the colour planes both ways.
  if (kind == JpegKind::Progressive) {
    for (int i = 0; i < jpeg.num_components; ++i) {
      jpeg.comp_info[i].h_samp_factor = jpeg.comp_info[i].v_samp_factor = 1;
    }
    jpeg_simple_progression(&jpeg);
  } else if (kind == JpegKind::Phone) {
    jpeg_simple_progression(&jpeg);
  } else if (kind == JpegKind::Arithmetic) {
    jpeg.arith_code = TRUE;
  } else if (kind == JpegKind::ManyScans || kind == JpegKind::SlowScans) {
    jpeg.scan_info = scans.data();
    jpeg.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&jpeg, TRUE);
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW row =
        const_cast<Byte*>(&pixels[std::size_t{1} * channels * look.width * jpeg.next_scanline]);
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

/// `encode` is one of the library's functions that allocate their output.
template <class Encode>
std::string EncodeWebp(Encode encode) {
  std::uint8_t* output = nullptr;
  const std::size_t size = encode(&output);
  // The library reports failure as size 0, for instance for a side beyond WebP's 16383 pixels.
  if (size == 0) throw std::runtime_error("cannot make a WebP");
  std::string out(reinterpret_cast<char*>(output), size);
  WebPFree(output);
  return out;
}

}  // namespace

// Interlaced, every second row arrives only in the last of seven passes, so a decoder cannot
// finish the picture from top to bottom.
std::string InterlacedPng(Look look) { return EncodePng(look, true); }

// The header claims only the look's rows, but the same zlib stream goes on with `zeroBytes` more.
// Zeros deflate to about a thousandth, so a small file can inflate to far more than its size in
// pixels suggests.
std::string PngWithDataPastItsRows(Look look, std::size_t zeroBytes, bool cutShort) {
  const std::vector<Byte> pixels = Pixels(look, 4);
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string compressed;
  std::vector<Byte> out(1 << 16);
  // Repeats while the output buffer came back full, as deflate may then hold more; room left over
  // means that the input is used up.
  const auto feed = [&](const Byte* data, std::size_t size, int flush) {
    stream.next_in = const_cast<Byte*>(data);
    stream.avail_in = static_cast<uInt>(size);
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      compressed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  const std::size_t rowBytes = std::size_t{4} * look.width;
  // Each PNG row begins with a byte that names its filter, 0 for none. A row of 2 pixels is
  // therefore 9 bytes long.
  const Byte filter = 0;
  for (std::uint32_t y = 0; y < look.height; ++y) {
    feed(&filter, 1, Z_NO_FLUSH);
    feed(&pixels[rowBytes * y], rowBytes, Z_NO_FLUSH);
  }
  // Forces out all that deflate still holds back, up to a whole byte. Without it, `rowsEnd` could
  // fall before the end of the last row, and the first chunk would lack part of the picture.
  feed(nullptr, 0, Z_SYNC_FLUSH);
  const std::size_t rowsEnd = compressed.size();
  const std::vector<Byte> zeros(1 << 20);
  for (std::size_t left = zeroBytes; left > 0;) {
    const std::size_t piece = std::min(left, zeros.size());
    feed(zeros.data(), piece, Z_NO_FLUSH);
    left -= piece;
  }
  feed(nullptr, 0, Z_FINISH);
  deflateEnd(&stream);

  std::string header;
  AppendBigEndian(header, look.width);
  AppendBigEndian(header, look.height);
  // Eight bits for each channel of RGBA, which has to match `rowBytes`. The explicit 5 keeps the
  // zero bytes.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string file = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header);
  // In the cut file, the second chunk keeps at most 20 bytes: 8 of length and type, and 12 of its
  // data. No IEND follows.
  if (!cutShort) return file + Chunk("IDAT", compressed) + Chunk("IEND", "");
  // The rows come whole in the first chunk; the rest is in a second that ends too soon.
  return file + Chunk("IDAT", compressed.substr(0, rowsEnd)) +
         Chunk("IDAT", compressed.substr(rowsEnd)).substr(0, 20);
}

std::string Png(Look look) { return EncodePng(look, false); }

std::string TurnedPng(Look look, int orientation) { return EncodePng(look, false, orientation); }

// `bytes` is the size of the chunk's data, keyword included: 100 gives "Comment", its zero byte
// and 92 times x. Below 8 the resize would cut into the keyword.
std::string PngWithText(Look look, std::size_t bytes) {
  std::string png = Png(look);
  std::string text = "Comment";
  text += '\0';
  text.resize(bytes, 'x');
  // `find` lands on the chunk's type, which its length precedes by 4 bytes; the new chunk has to
  // go before both.
  return png.insert(png.find("IDAT") - 4, Chunk("tEXt", text));
}

// Puts a colour profile and a text before the pixels, each a short run of compressed data that
// inflates to `bytes` zeros. The picture itself is an ordinary one.
std::string PngWithSwollenBulk(Look look, std::size_t bytes) {
  std::string zeros;
  {
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::vector<Byte> in(1 << 20);
    std::vector<Byte> out(1 << 16);
    for (std::size_t left = bytes; left > 0 || stream.avail_in > 0;) {
      const std::size_t piece = std::min(left, in.size());
      stream.next_in = const_cast<Byte*>(in.data());
      stream.avail_in = static_cast<uInt>(piece);
      left -= piece;
      do {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // `left` is already reduced by this piece, so the last piece is the one that finishes the
        // stream.
        deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        zeros.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
      } while (stream.avail_out == 0);
      if (left == 0) break;
    }
    deflateEnd(&stream);
  }
  // Keyword, its closing zero and the compression method, also zero, make 9 bytes. Without that
  // count the string would end after the keyword.
  const std::string text = std::string("Comment\0\0", 9) + zeros;
  const std::string profile = std::string("Profile\0\0", 9) + zeros;
  std::string png = Png(look);
  return png.insert(png.find("IDAT") - 4, Chunk("iCCP", profile) + Chunk("zTXt", text));
}

std::string Jpeg(Look look) { return EncodeJpeg(look, JpegKind::Baseline); }
// Encodes the pixels as they are to be stored, then puts the EXIF segment right behind the two
// bytes that open a JPEG.
std::string TurnedJpeg(Look look, int orientation) {
  std::uint32_t width = look.width;
  const std::vector<Byte> stored =
      Stored(Pixels(look, 4), look.width, look.height, orientation, 4, width);
  std::string jpeg = JpegOf(stored, width, static_cast<std::uint32_t>(stored.size() / 4 / width));
  const std::string exif = "Exif" + std::string(2, '\0') + Exif(orientation);
  std::string segment("\xFF\xE1", 2);
  // The segment's length is big-endian and counts its own two bytes but not the marker: 6 + 26
  // bytes of EXIF give 34, written as 00 22.
  segment += static_cast<char>((exif.size() + 2) >> 8);
  segment += static_cast<char>(exif.size() + 2);
  return jpeg.insert(2, segment + exif);
}
std::string PhoneJpeg(Look look) { return EncodeJpeg(look, JpegKind::Phone); }
std::string ArithmeticJpeg(Look look) { return EncodeJpeg(look, JpegKind::Arithmetic); }
// `rgba` needs 4 bytes for each pixel; the alpha is dropped, as JPEG has none.
std::string JpegOf(const std::vector<Byte>& rgba, std::uint32_t width, std::uint32_t height) {
  return EncodeJpeg({width, height}, JpegKind::Given, &rgba);
}
std::string ProgressiveJpeg(Look look) { return EncodeJpeg(look, JpegKind::Progressive); }
std::string JpegOfManyScans(Look look) { return EncodeJpeg(look, JpegKind::ManyScans); }
std::string GreyJpegOfSlowScans(Look look) { return EncodeJpeg(look, JpegKind::SlowScans); }
std::string CmykJpeg(Look look) { return EncodeJpeg(look, JpegKind::Cmyk); }

// Makes a file in which two readers can find different sizes: the real frame claims `claimed` for
// both sides, while a fake frame hidden in a comment claims 16 by 16. `claimed` has to fit in 16
// bits.
std::string JpegWithFillBytes(Look look, std::uint32_t claimed) {
  std::string real = Jpeg(look);
  const std::size_t frame = real.find("\xFF\xC0");
  if (frame == std::string::npos) throw std::runtime_error("no frame in the JPEG");
  // Marker, length and precision take 5 bytes, then come height and width, two bytes each. 40000,
  // which is 0x9C40, becomes 9C 40 in both.
  for (const std::size_t at : {frame + 5, frame + 7}) {
    real[at] = static_cast<char>(claimed >> 8);
    real[at + 1] = static_cast<char>(claimed);
  }
  // A reader that takes the fill byte for a marker reads its length from the comment's own marker
  // and length, and lands at this place inside the comment.
  constexpr std::size_t kLanding = 4 + 0xFEFF;
  // The opening, one fill byte, then a comment marker with the length 0xFFFF. A right reader skips
  // the fill byte and then the whole comment; a wrong one reads 0xFEFF from offset 4 and lands at
  // 65283, still inside the comment.
  std::string file("\xFF\xD8\xFF\xFF\xFE\xFF\xFF", 7);
  // The comment's length includes its own two bytes, so 65533 bytes follow the first 7.
  file.resize(7 + 0xFFFF - 2);
  const std::string fake("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
  file.replace(kLanding, fake.size(), fake);
  // The real file goes on without its opening marker, which `file` already has.
  return file + real.substr(2);
}

std::string LosslessWebp(Look look) {
  const std::vector<Byte> pixels = Pixels(look, 4);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeLosslessRGBA(pixels.data(), look.width, look.height, 4 * look.width, out);
  });
}

std::string LossyWebpWithAlpha(Look look) {
  // The alpha has to vary: for a fully opaque picture the lossy encoder leaves the alpha out.
  const std::vector<Byte> pixels = Pixels(look, 4, true);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeRGBA(pixels.data(), look.width, look.height, 4 * look.width, 75, out);
  });
}

std::string LossyWebpWithFilteredAlpha(Look look) {
  const std::vector<Byte> pixels = SoftAlphaPixels(look);
  // The one-call functions have no settings for alpha, so this goes through the full interface:
  // alpha compressed without loss, filtered, and with all its levels kept.
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    throw std::runtime_error("cannot make a WebP");
  }
  config.quality = 80;
  config.alpha_compression = 1;
  config.alpha_filtering = 1;
  config.alpha_quality = 100;
  picture.width = static_cast<int>(look.width);
  picture.height = static_cast<int>(look.height);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool made = WebPPictureImportRGBA(&picture, pixels.data(), 4 * picture.width) &&
                    WebPEncode(&config, &picture);
  // Copied before the writer is cleared. An empty string marks a failure, so that both are
  // released before the throw.
  std::string out = made ? std::string(reinterpret_cast<char*>(writer.mem), writer.size) : "";
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  if (out.empty()) throw std::runtime_error("cannot make a WebP");
  return out;
}

// Holds the very pixels that `LossyWebpWithFilteredAlpha` encodes, but without loss.
std::string PngOfSoftAlpha(Look look) {
  return EncodePngOf(SoftAlphaPixels(look), look.width, look.height, false);
}

std::string LossyWebp(Look look) {
  const std::vector<Byte> pixels = Pixels(look, 3);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeRGB(pixels.data(), look.width, look.height, 3 * look.width, 75, out);
  });
}

// Encodes the stored pixels without loss, then moves them into the extended container, which can
// carry EXIF beside them.
std::string TurnedWebp(Look look, int orientation) {
  std::uint32_t width = look.width;
  const std::vector<Byte> stored =
      Stored(Pixels(look, 4), look.width, look.height, orientation, 4, width);
  const std::uint32_t height = static_cast<std::uint32_t>(stored.size() / 4 / width);
  const std::string plain = EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeLosslessRGBA(stored.data(), width, height, 4 * width, out);
  });
  const auto little = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
  };
  // The size tells the data's own length; the zero that pads odd data to an even length is not
  // counted.
  const auto chunk = [&](const std::string& kind, std::string data) {
    const std::size_t size = data.size();
    if (size % 2) data += '\0';
    return kind + little(static_cast<std::uint32_t>(size), 4) + data;
  };
  constexpr std::uint32_t kHasExif = 8, kHasAlpha = 16;
  // Ten bytes: the flags, then width and height less one in three bytes each, so 300 is written as
  // 2B 01 00. These are the sides as stored, before turning.
  const std::string header =
      little(kHasExif | kHasAlpha, 4) + little(width - 1, 3) + little(height - 1, 3);
  // Leaves out the 12 bytes of the plain file's RIFF header, so that its picture chunk follows the
  // new header.
  const std::string body =
      "WEBP" + chunk("VP8X", header) + plain.substr(12) + chunk("EXIF", Exif(orientation));
  return "RIFF" + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

namespace {

/// The lossless format's bits, the first in the lowest bit of each byte.
class BitWriter {
 public:
  // Writes the lowest bit first, where `PutCode` begins with the highest: 6 in three bits gives
  // the byte 6 here and 3 there. Unused bits of the last byte stay zero.
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ % 8 == 0) bytes_ += '\0';
      if (value >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << used_ % 8);
      ++used_;
    }
  }
  /// A Huffman code, its first bit first.
  void PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put(code >> i & 1, 1);
  }
  /// A code of one symbol, 0, which takes no bits.
  void PutSimpleCode() { Put(0b0001, 4); }
  /// A code of the first `symbols` symbols, each 8 bits long: its code-length code has the one
  /// length 8, the 12th in that code's order.
  void PutEightBitCode(int symbols, bool shorterThanItsAlphabet) {
    // The 0 says that code lengths follow, and the next four bits hold their number less 4. As
    // only the length 8 has a code, each symbol's length takes no bits at all. 256 symbols of 8
    // bits fill the code exactly, and each symbol's code is then its own value.
    Put(0, 1);
    Put(12 - 4, 4);
    for (int i = 0; i < 12; ++i) Put(i == 11 ? 1 : 0, 3);
    Put(shorterThanItsAlphabet, 1);
    if (shorterThanItsAlphabet) {
      Put(3, 3);  // 8 bits give the count
      // The count is stored less 2, so 256 goes in as 254.
      Put(symbols - 2, 8);
    }
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

}  // namespace

// Writes a square picture with `groups` sets of Huffman codes, which a reader has to set up
// although the pixels take no bits. The file stays small: 20 bits for each group and 16 for each
// tile, beside a short header.
std::string LosslessWebpOfManyGroups(std::uint32_t side, std::uint32_t groups) {
  // The largest tiles of the entropy image that still give each group one.
  int prefixBits = 9;
  // Rounds up, so that a part of a tile counts as one. With a side of 1000 and 1000 groups, 6 bits
  // give 16 by 16 tiles, too few, and 5 bits give 32 by 32, which is enough.
  const auto tilesOf = [side](int bits) { return (side + (1u << bits) - 1) >> bits; };
  while (prefixBits > 2 && tilesOf(prefixBits) * tilesOf(prefixBits) < groups) --prefixBits;
  const std::uint32_t tiles = tilesOf(prefixBits);
  // A group's number is spread over two 8-bit symbols, which allows for 65536 groups.
  if (groups > tiles * tiles || groups > 1 << 16) throw std::runtime_error("too many groups");
  BitWriter bits;
  bits.Put(0x2F, 8);
  bits.Put(side - 1, 14);
  bits.Put(side - 1, 14);
  bits.Put(0, 1);  // no alpha
  bits.Put(0, 3);  // version
  bits.Put(0, 1);  // no transform
  bits.Put(0, 1);  // no colour cache
  bits.Put(1, 1);  // an entropy image
  bits.Put(prefixBits - 2, 3);
  // The entropy image: green and red name a pixel's group.
  bits.Put(0, 1);
  bits.PutEightBitCode(256, true);                   // green, of an alphabet of 280
  bits.PutEightBitCode(256, false);                  // red
  for (int i = 0; i < 3; ++i) bits.PutSimpleCode();  // blue, alpha, distance
  // The file does not store the number of groups; a reader takes it from the highest one named
  // here, so each has to occur. With 1024 tiles and 1000 groups, the last 24 tiles name groups 0
  // to 23 again.
  for (std::uint32_t tile = 0; tile < tiles * tiles; ++tile) {
    const std::uint32_t group = tile % groups;
    // Green carries the low byte and red the high one: group 300, or 0x012C, is green 2C and red
    // 01.
    bits.PutCode(group & 0xFF, 8);
    bits.PutCode(group >> 8, 8);
  }
  // Green, red, blue, alpha and distance have one symbol each, so the pixels need no bits and the
  // data ends with these codes.
  for (std::uint32_t group = 0; group < groups; ++group) {
    for (int i = 0; i < 5; ++i) bits.PutSimpleCode();
  }
  std::string data = bits.Bytes();
  if (data.size() % 2) data += '\0';
  const auto little = [](std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
  };
  // The size is that of the unpadded bits, while the RIFF size below counts the padding too.
  const std::string chunk = "VP8L" + little(static_cast<std::uint32_t>(bits.Bytes().size())) + data;
  return "RIFF" + little(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

}  // namespace support::pictures
