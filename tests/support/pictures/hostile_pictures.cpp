#include "support/pictures/hostile_pictures.h"

// Each encoder reports a failure by a long jump or a code; a fixture that cannot be made is a
// broken test, so each throws.
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace support::pictures {
namespace {

using Byte = std::uint8_t;

std::vector<Byte> Pixels(Look look, int channels, bool varyingAlpha = false) {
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
          value = static_cast<Byte>(value / 2 + (state & 0x7F));
        }
        *at++ = value;
      }
    }
  }
  return pixels;
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

std::string EncodePng(Look look, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const std::vector<Byte> pixels = Pixels(look, 4);
  std::vector<png_bytep> rows(look.height);
  for (std::uint32_t y = 0; y < look.height; ++y) {
    rows[y] = const_cast<Byte*>(&pixels[std::size_t{4} * look.width * y]);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot make a PNG");
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, look.width, look.height, 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

std::string Chunk(const std::string& kind, const std::string& data) {
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += kind + data;
  const auto* bytes = reinterpret_cast<const Byte*>(chunk.data() + 4);
  AppendBigEndian(chunk, static_cast<std::uint32_t>(crc32(0, bytes, chunk.size() - 4)));
  return chunk;
}

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr jpeg) {
  std::longjmp(reinterpret_cast<JpegFailure*>(jpeg->err)->jump, 1);
}

enum class JpegKind { Baseline, Progressive, ManyScans, Cmyk, Given };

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

std::string EncodeJpeg(Look look, JpegKind kind, const std::vector<Byte>* given = nullptr) {
  const bool cmyk = kind == JpegKind::Cmyk;
  const bool grey = kind == JpegKind::ManyScans;
  const int channels = cmyk || given ? 4 : grey ? 1 : 3;
  const std::vector<Byte> pixels = given ? *given : Pixels(look, channels);
  const std::vector<jpeg_scan_info> scans = ManyScans();
  jpeg_compress_struct jpeg{};
  JpegFailure failure{};
  jpeg.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JumpOut;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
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
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 90, TRUE);
  if (kind == JpegKind::Progressive) {
    for (int i = 0; i < jpeg.num_components; ++i) {
      jpeg.comp_info[i].h_samp_factor = jpeg.comp_info[i].v_samp_factor = 1;
    }
    jpeg_simple_progression(&jpeg);
  } else if (kind == JpegKind::ManyScans) {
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
  if (size == 0) throw std::runtime_error("cannot make a WebP");
  std::string out(reinterpret_cast<char*>(output), size);
  WebPFree(output);
  return out;
}

}  // namespace

std::string Png(Look look) { return EncodePng(look, false); }

std::string InterlacedPng(Look look) { return EncodePng(look, true); }

std::string PngWithDataPastItsRows(Look look, std::size_t zeroBytes, bool cutShort) {
  const std::vector<Byte> pixels = Pixels(look, 4);
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string compressed;
  std::vector<Byte> out(1 << 16);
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
  const Byte filter = 0;
  for (std::uint32_t y = 0; y < look.height; ++y) {
    feed(&filter, 1, Z_NO_FLUSH);
    feed(&pixels[rowBytes * y], rowBytes, Z_NO_FLUSH);
  }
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
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string file = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header);
  if (!cutShort) return file + Chunk("IDAT", compressed) + Chunk("IEND", "");
  // The rows come whole in the first chunk; the rest is in a second that ends too soon.
  return file + Chunk("IDAT", compressed.substr(0, rowsEnd)) +
         Chunk("IDAT", compressed.substr(rowsEnd)).substr(0, 20);
}

std::string Jpeg(Look look) { return EncodeJpeg(look, JpegKind::Baseline); }
std::string JpegOf(const std::vector<Byte>& rgba, std::uint32_t width, std::uint32_t height) {
  return EncodeJpeg({width, height}, JpegKind::Given, &rgba);
}
std::string ProgressiveJpeg(Look look) { return EncodeJpeg(look, JpegKind::Progressive); }
std::string JpegOfManyScans(Look look) { return EncodeJpeg(look, JpegKind::ManyScans); }
std::string CmykJpeg(Look look) { return EncodeJpeg(look, JpegKind::Cmyk); }

std::string JpegWithFillBytes(Look look, std::uint32_t claimed) {
  std::string real = Jpeg(look);
  const std::size_t frame = real.find("\xFF\xC0");
  if (frame == std::string::npos) throw std::runtime_error("no frame in the JPEG");
  for (const std::size_t at : {frame + 5, frame + 7}) {
    real[at] = static_cast<char>(claimed >> 8);
    real[at + 1] = static_cast<char>(claimed);
  }
  // A reader that takes the fill byte for a marker reads its length from the comment's own marker
  // and length, and lands at this place inside the comment.
  constexpr std::size_t kLanding = 4 + 0xFEFF;
  std::string file("\xFF\xD8\xFF\xFF\xFE\xFF\xFF", 7);
  file.resize(7 + 0xFFFF - 2);
  const std::string fake("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
  file.replace(kLanding, fake.size(), fake);
  return file + real.substr(2);
}

std::string LosslessWebp(Look look) {
  const std::vector<Byte> pixels = Pixels(look, 4);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeLosslessRGBA(pixels.data(), look.width, look.height, 4 * look.width, out);
  });
}

std::string LossyWebpWithAlpha(Look look) {
  const std::vector<Byte> pixels = Pixels(look, 4, true);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeRGBA(pixels.data(), look.width, look.height, 4 * look.width, 75, out);
  });
}

std::string LossyWebp(Look look) {
  const std::vector<Byte> pixels = Pixels(look, 3);
  return EncodeWebp([&](std::uint8_t** out) {
    return WebPEncodeRGB(pixels.data(), look.width, look.height, 3 * look.width, 75, out);
  });
}

}  // namespace support::pictures
