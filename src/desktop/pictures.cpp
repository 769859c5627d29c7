#include "desktop/pictures.h"

// The two libraries report a damaged file by a long jump, which must not cross C++ objects that
// are made after its target: all of those are made before it, and its messages are plain texts.
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/webp.h"
#include "engine/services/files.h"

namespace desktop {
namespace {

using Byte = std::uint8_t;
constexpr int kLargestSide = engine::Screen::kLargestPictureSide;
constexpr char kNoPicture[] = "The file is no picture";
constexpr char kDamaged[] = "The picture is damaged";
constexpr const char* kAbandoned = kNoLongerWanted;
constexpr char kTooManyScans[] = "The picture has too many scans";
constexpr char kMoving[] = "The picture moves";
constexpr char kNoSuchFile[] = "There is no such file";
/// The decoders take the file in pieces of so many bytes, and may be abandoned between two.
constexpr std::size_t kPieceBytes = 64 << 10;
/// A file of a picture is never thought too large for its pixels below this.
constexpr std::size_t kSmallFileBytes = 64 << 10;

bool Abandoned(const GoOn& goOn) { return goOn && !goOn(); }

engine::FittedPicture Refused(std::string why, glm::ivec2 own = glm::ivec2(0)) {
  return {.ownSize = engine::Vec2(own), .refusal = std::move(why)};
}

std::string TooLarge(glm::ivec2 own) {
  return "The picture is too large: " + std::to_string(own.x) + " by " + std::to_string(own.y);
}

std::string NeedsTooMuch(std::size_t bytes) {
  constexpr std::size_t kMegabyte = 1 << 20;
  return "The picture would need " + std::to_string((bytes + kMegabyte - 1) / kMegabyte) +
         " MB to decode";
}

bool TooLong(glm::ivec2 own) { return std::max(own.x, own.y) > kLargestSide; }

/// Takes the rows of a picture, top first, and keeps the mean of each block of pixels that one
/// pixel of the smaller picture covers.
class Shrinker {
 public:
  Shrinker(glm::ivec2 from, glm::ivec2 to)
      : from_(from), sums_(std::size_t{4} * to.x), counts_(to.x), columns_(from.x) {
    bitmap_ = {to.x, to.y, std::vector<Byte>(std::size_t{4} * to.x * to.y)};
    for (int x = 0; x < from.x; ++x) {
      columns_[x] = static_cast<int>(std::int64_t{x} * to.x / from.x);
    }
  }

  /// RGBA, not premultiplied.
  void Take(const Byte* row) {
    if (taken_ == from_.y) return;
    const int target = TargetRow(taken_);
    for (int x = 0; x < from_.x; ++x, row += 4) {
      std::uint64_t* sum = &sums_[std::size_t{4} * columns_[x]];
      const unsigned alpha = row[3];
      if (alpha == 255) {
        for (int i = 0; i < 3; ++i) sum[i] += row[i];
      } else {
        for (int i = 0; i < 3; ++i) sum[i] += (row[i] * alpha + 127) / 255;
      }
      sum[3] += alpha;
      ++counts_[columns_[x]];
    }
    ++taken_;
    if (taken_ == from_.y || TargetRow(taken_) != target) Flush(target);
  }

  /// No pixels unless every row came.
  engine::Bitmap Finish() { return taken_ == from_.y ? std::move(bitmap_) : engine::Bitmap{}; }

 private:
  int TargetRow(int row) const {
    return static_cast<int>(std::int64_t{row} * bitmap_.height / from_.y);
  }

  void Flush(int target) {
    Byte* out = &bitmap_.pixels[std::size_t{4} * bitmap_.width * target];
    for (int x = 0; x < bitmap_.width; ++x) {
      const std::uint64_t count = std::max(counts_[x], std::uint64_t{1});
      for (int i = 0; i < 4; ++i) {
        *out++ = static_cast<Byte>((sums_[4 * x + i] + count / 2) / count);
      }
    }
    std::ranges::fill(sums_, 0);
    std::ranges::fill(counts_, 0);
  }

  glm::ivec2 from_;
  engine::Bitmap bitmap_;
  std::vector<std::uint64_t> sums_;    ///< Of the target row being filled, four for each pixel.
  std::vector<std::uint64_t> counts_;  ///< Source pixels in each of its pixels.
  std::vector<int> columns_;           ///< The target column of each source column.
  int taken_ = 0;
};

// PNG, read by the library's progressive reader, which hands over each row as soon as it is
// inflated: once the last one has come, the reading stops, whatever compressed data follows.

struct PngReading {
  glm::ivec2 largest;
  const GoOn* goOn;
  glm::ivec2 own{0};
  bool interlaced = false;
  std::optional<Shrinker> shrinker;
  std::vector<Byte> whole;   ///< An interlaced picture, whose passes each cover all of it.
  std::size_t rowsLeft = 0;  ///< Over all passes.
  bool complete = false;
  std::size_t needs = 0;  ///< Bytes, for a picture refused for its size.
  const char* refusal = kDamaged;
};

PngReading& ReadingOf(png_structp png) {
  return *static_cast<PngReading*>(png_get_progressive_ptr(png));
}

[[noreturn]] void StopPng(png_structp png, const char* refusal) {
  ReadingOf(png).refusal = refusal;
  png_longjmp(png, 1);
}

void OnPngInfo(png_structp png, png_infop info) {
  PngReading& reading = ReadingOf(png);
  reading.own = glm::ivec2(png_get_image_width(png, info), png_get_image_height(png, info));
  if (TooLong(reading.own) || glm::any(glm::lessThan(reading.own, glm::ivec2(1)))) {
    StopPng(png, nullptr);
  }
  reading.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  if (reading.interlaced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = std::size_t{4} * reading.own.x;
  if (png_get_rowbytes(png, info) != rowBytes) StopPng(png, kDamaged);
  reading.rowsLeft = reading.own.y;
  if (reading.interlaced) {
    reading.needs = rowBytes * reading.own.y;
    if (reading.needs > kDecodeWorkBytes) StopPng(png, nullptr);
    reading.whole.resize(reading.needs);
    reading.rowsLeft = 0;
    for (int pass = 0; pass < 7; ++pass) {
      if (PNG_PASS_COLS(reading.own.x, pass) > 0) {
        reading.rowsLeft += PNG_PASS_ROWS(reading.own.y, pass);
      }
    }
  }
  reading.shrinker.emplace(reading.own, FitWithin(reading.own, reading.largest));
}

void OnPngRow(png_structp png, png_bytep row, png_uint_32 number, int /*pass*/) {
  PngReading& reading = ReadingOf(png);
  if (!row || reading.rowsLeft == 0) return;
  if (Abandoned(*reading.goOn)) StopPng(png, kAbandoned);
  if (reading.interlaced) {
    png_progressive_combine_row(png, &reading.whole[std::size_t{4} * reading.own.x * number], row);
  } else {
    reading.shrinker->Take(row);
  }
  if (--reading.rowsLeft > 0) return;
  for (int y = 0; reading.interlaced && y < reading.own.y; ++y) {
    reading.shrinker->Take(&reading.whole[std::size_t{4} * reading.own.x * y]);
  }
  reading.complete = true;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

/// True once every row has come.
bool ReadPng(png_structp png, png_infop info, PngReading& reading, std::string_view file) {
  if (setjmp(png_jmpbuf(png))) return reading.complete;
  // What no picture on a screen needs, and what a hostile file would swell.
  static constexpr png_byte kIgnored[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 6);
  png_set_progressive_read_fn(png, &reading, OnPngInfo, OnPngRow, nullptr);
  for (std::size_t at = 0; at < file.size(); at += kPieceBytes) {
    if (Abandoned(*reading.goOn)) {
      reading.refusal = kAbandoned;
      return false;
    }
    const std::size_t piece = std::min(kPieceBytes, file.size() - at);
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(file.data() + at)),
                     piece);
  }
  reading.refusal = kDamaged;
  return false;
}

engine::FittedPicture DecodePng(std::string_view file, glm::ivec2 largest, const GoOn& goOn) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Refused(kDamaged);
  }
  PngReading reading{largest, &goOn};
  const bool whole = ReadPng(png, info, reading, file);
  png_destroy_read_struct(&png, &info, nullptr);
  if (whole) return {reading.shrinker->Finish(), engine::Vec2(reading.own)};
  if (reading.refusal) return Refused(reading.refusal, reading.own);
  return Refused(reading.needs ? NeedsTooMuch(reading.needs) : TooLarge(reading.own), reading.own);
}

// JPEG. Its library is told the most memory that it may take, and each of its warnings is taken
// for a failure, as its authors advise for files from outside; its progress report counts scans.

struct JpegGuard {
  jpeg_error_mgr manager;  ///< First, so that the library's pointer to it points to the guard.
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  const GoOn* goOn;
  const char* refusal = kDamaged;
};

[[noreturn]] void StopJpeg(j_common_ptr jpeg, const char* refusal) {
  auto& guard = *reinterpret_cast<JpegGuard*>(jpeg->err);
  guard.refusal = refusal;
  std::longjmp(guard.jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr jpeg) { StopJpeg(jpeg, kDamaged); }

void OnJpegMessage(j_common_ptr jpeg, int level) {
  if (level < 0) StopJpeg(jpeg, kDamaged);
}

void OnJpegProgress(j_common_ptr jpeg) {
  if (reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number > kMostJpegScans) {
    StopJpeg(jpeg, kTooManyScans);
  }
  if (Abandoned(*reinterpret_cast<JpegGuard*>(jpeg->err)->goOn)) StopJpeg(jpeg, kAbandoned);
}

/// What the library holds for a file whose scans must all be read before the first row comes.
std::size_t CoefficientBytes(const jpeg_decompress_struct& jpeg) {
  if (!jpeg.progressive_mode && jpeg.comps_in_scan == jpeg.num_components) return 0;
  std::size_t bytes = 0;
  for (int i = 0; i < jpeg.num_components; ++i) {
    const jpeg_component_info& component = jpeg.comp_info[i];
    bytes +=
        std::size_t{1} * component.width_in_blocks * component.height_in_blocks * sizeof(JBLOCK);
  }
  return bytes;
}

/// Ink to light, in place: four bytes a pixel, CMYK in and RGBA out.
void InkToLight(Byte* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x, row += 4) {
    const unsigned k = inverted ? row[3] : 255 - row[3];
    for (int i = 0; i < 3; ++i) {
      const unsigned ink = inverted ? row[i] : 255 - row[i];
      row[i] = static_cast<Byte>((ink * k + 127) / 255);
    }
    row[3] = 255;
  }
}

struct JpegReading {
  glm::ivec2 largest;
  glm::ivec2 own{0};
  std::size_t needs = 0;
  std::vector<Byte> row;
  std::optional<Shrinker> shrinker;
};

/// Its library scales by an eighth, a quarter or a half for less work; what is left is the
/// shrinker's. False when the file is refused. Stops after the last row, since nothing after it
/// changes the picture.
bool ReadJpeg(jpeg_decompress_struct& jpeg, JpegGuard& guard, std::string_view file,
              JpegReading& reading) {
  if (setjmp(guard.jump)) return false;
  jpeg_create_decompress(&jpeg);
  jpeg.mem->max_memory_to_use = kDecodeWorkBytes;
  guard.progress.progress_monitor = OnJpegProgress;
  jpeg.progress = &guard.progress;
  jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&jpeg, TRUE);
  reading.own = glm::ivec2(jpeg.image_width, jpeg.image_height);
  reading.needs = CoefficientBytes(jpeg);
  if (TooLong(reading.own) || reading.needs > kDecodeWorkBytes) {
    guard.refusal = nullptr;
    return false;
  }
  const bool ink = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
  jpeg.out_color_space = ink ? JCS_CMYK : JCS_EXT_RGBA;
  const glm::ivec2 fitted = FitWithin(reading.own, reading.largest);
  jpeg.scale_num = 1;
  jpeg.scale_denom = 8;
  while (jpeg.scale_denom > 1 &&
         (static_cast<int>(jpeg.image_width / jpeg.scale_denom) < fitted.x ||
          static_cast<int>(jpeg.image_height / jpeg.scale_denom) < fitted.y)) {
    jpeg.scale_denom /= 2;
  }
  jpeg_start_decompress(&jpeg);
  const glm::ivec2 scaled(jpeg.output_width, jpeg.output_height);
  if (jpeg.output_components != 4 || scaled.x < fitted.x || scaled.y < fitted.y) return false;
  reading.row.resize(std::size_t{4} * scaled.x);
  reading.shrinker.emplace(scaled, fitted);
  while (jpeg.output_scanline < jpeg.output_height) {
    if (Abandoned(*guard.goOn)) StopJpeg(reinterpret_cast<j_common_ptr>(&jpeg), kAbandoned);
    JSAMPROW start = reading.row.data();
    if (jpeg_read_scanlines(&jpeg, &start, 1) != 1) return false;
    if (ink) InkToLight(start, scaled.x, jpeg.saw_Adobe_marker);
    reading.shrinker->Take(start);
  }
  return true;
}

engine::FittedPicture DecodeJpeg(std::string_view file, glm::ivec2 largest, const GoOn& goOn) {
  jpeg_decompress_struct jpeg{};
  JpegGuard guard{.goOn = &goOn};
  jpeg.err = jpeg_std_error(&guard.manager);
  guard.manager.error_exit = OnJpegError;
  guard.manager.emit_message = OnJpegMessage;
  JpegReading reading{largest};
  const bool whole = ReadJpeg(jpeg, guard, file, reading);
  jpeg_destroy_decompress(&jpeg);
  if (whole) return {reading.shrinker->Finish(), engine::Vec2(reading.own)};
  if (guard.refusal) return Refused(guard.refusal, reading.own);
  return Refused(TooLong(reading.own) ? TooLarge(reading.own) : NeedsTooMuch(reading.needs),
                 reading.own);
}

// WebP. Scaled as it is decoded; what its decoder would hold whole is judged from its features.

const Byte* Bytes(std::string_view file) { return reinterpret_cast<const Byte*>(file.data()); }

engine::FittedPicture DecodeWebp(std::string_view file, glm::ivec2 largest, const GoOn& goOn) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(Bytes(file), file.size(), &features) != VP8_STATUS_OK) {
    return Refused(kNoPicture);
  }
  const glm::ivec2 own(features.width, features.height);
  if (TooLong(own)) return Refused(TooLarge(own), own);
  if (features.has_animation) return Refused(kMoving, own);
  // A lossless picture is held whole at 4 bytes a pixel, and a lossy one's alpha plane at 1, with
  // as much again while that plane is inflated.
  const std::size_t pixels = std::size_t{1} * own.x * own.y;
  const std::size_t needs = features.format != 1 ? 4 * pixels : features.has_alpha ? 2 * pixels : 0;
  if (needs > kDecodeWorkBytes) return Refused(NeedsTooMuch(needs), own);

  const glm::ivec2 fitted = FitWithin(own, largest);
  engine::Bitmap bitmap{fitted.x, fitted.y};
  WebPDecoderConfig config;
  if (!DecodeInto(bitmap, own, config)) return Refused(kDamaged, own);
  WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
  if (!decoder) return Refused(kDamaged, own);
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  const char* refusal = kDamaged;
  for (std::size_t at = 0; at < file.size() && status == VP8_STATUS_SUSPENDED; at += kPieceBytes) {
    if (Abandoned(goOn)) {
      refusal = kAbandoned;
      break;
    }
    status = WebPIAppend(decoder, Bytes(file) + at, std::min(kPieceBytes, file.size() - at));
  }
  WebPIDelete(decoder);
  if (status != VP8_STATUS_OK) return Refused(refusal, own);
  return {std::move(bitmap), engine::Vec2(own)};
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

bool WritePng(png_structp png, png_infop info, const engine::Bitmap& bitmap,
              std::vector<png_bytep>& rows, std::string& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendToString, nullptr);
  png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

}  // namespace

glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest) {
  if (size.x <= largest.x && size.y <= largest.y) return size;
  const double scale =
      std::min(static_cast<double>(largest.x) / size.x, static_cast<double>(largest.y) / size.y);
  return glm::max(glm::ivec2(glm::dvec2(size) * scale), glm::ivec2(1));
}

engine::FittedPicture DecodeToFit(std::string_view file, glm::ivec2 largest, const GoOn& goOn) {
  largest = glm::max(largest, glm::ivec2(1));
  if (file.size() > engine::Screen::kLargestPictureBytes) return Refused(kNoPicture);
  if (file.size() >= 8 && png_sig_cmp(Bytes(file), 0, 8) == 0) {
    return DecodePng(file, largest, goOn);
  }
  if (file.starts_with("\xFF\xD8")) return DecodeJpeg(file, largest, goOn);
  return DecodeWebp(file, largest, goOn);
}

engine::FittedPicture DecodeFileToFit(const std::string& path, glm::ivec2 largest, bool keepFitted,
                                      const GoOn& goOn) {
  const auto file = engine::ReadFile(path, engine::Screen::kLargestPictureBytes);
  if (!file) {
    engine::FittedPicture refused = Refused(engine::FileExists(path) ? kNoPicture : kNoSuchFile);
    // Another chain may have removed it: that says nothing of the picture.
    refused.passing = refused.refusal == kNoSuchFile;
    return refused;
  }
  engine::FittedPicture picture = DecodeToFit(*file, largest, goOn);
  // A file far larger than its pixels holds what no screen shows, and would swell the cache.
  const bool swollen = file->size() > 2 * picture.bitmap.pixels.size() + kSmallFileBytes;
  if (keepFitted && picture.refusal.empty() && (picture.Scaled() || swollen)) {
    picture.fittedFile = EncodePng(picture.bitmap);
    if (picture.fittedFile.empty()) return Refused(kDamaged, glm::ivec2(picture.ownSize));
  }
  return picture;
}

engine::Bitmap Unpremultiplied(engine::Bitmap bitmap) {
  std::vector<Byte>& pixels = bitmap.pixels;
  for (std::size_t at = 0; at < pixels.size(); at += 4) {
    const unsigned alpha = pixels[at + 3];
    if (alpha == 255) continue;
    for (int i = 0; i < 3; ++i) {
      pixels[at + i] =
          alpha ? static_cast<Byte>(std::min(255u, (pixels[at + i] * 255 + alpha / 2) / alpha)) : 0;
    }
  }
  return bitmap;
}

std::string EncodePng(const engine::Bitmap& bitmap) {
  if (bitmap.pixels.empty()) return {};
  std::vector<Byte> straight = Unpremultiplied(bitmap).pixels;
  std::vector<png_bytep> rows(bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) rows[y] = &straight[std::size_t{4} * bitmap.width * y];
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string out;
  const bool written = info && WritePng(png, info, bitmap, rows, out);
  png_destroy_write_struct(&png, &info);
  return written ? out : std::string();
}

}  // namespace desktop
