#include "desktop/pictures.h"

// The libraries report a damaged file by a long jump, which must not cross C++ objects that are
// made after its target: all of those are made before it, and its messages are plain texts.
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/picture_files.h"
#include "desktop/webp.h"
#include "engine/services/files.h"

namespace desktop {
namespace {

using Byte = std::uint8_t;
using Shortfall = DecodeAccount::Shortfall;
template <class T>
using CountedVector = std::vector<T, CountedAllocator<T>>;

constexpr int kLargestSide = engine::Screen::kLargestPictureSide;
constexpr char kNoPicture[] = "The file is no picture";
constexpr char kDamaged[] = "The picture is damaged";
constexpr const char* kAbandoned = kNoLongerWanted;
constexpr char kTooManyScans[] = "The picture has too many scans";
constexpr char kMoving[] = "The picture moves";
constexpr char kNoSuchFile[] = "There is no such file";
constexpr char kRanOut[] = "The device ran out of memory while decoding the picture";
/// The decoders take the file in pieces of so many bytes, and may be abandoned between two.
constexpr std::size_t kPieceBytes = 16 << 10;
/// A file of a picture is never thought too large for its pixels below this.
constexpr std::size_t kSmallFileBytes = 64 << 10;
/// Bulk below this is not worth a new encoding.
constexpr std::size_t kSmallBulkBytes = 4 << 10;
/// Of 100, for a fitted photograph kept as JPEG, or one with alpha as lossy WebP.
constexpr int kJpegQuality = 90;
constexpr float kWebpQuality = 88;

bool Abandoned(const GoOn& goOn) { return goOn && !goOn(); }

/// Charges the open account for what no allocator of ours makes, such as a bitmap's pixels;
/// throws `std::bad_alloc` when it cannot.
void Charge(std::size_t bytes) {
  DecodeAccount* account = DecodeAccount::Current();
  if (account && !account->Charge(bytes)) throw std::bad_alloc();
}

void Release(std::size_t bytes) {
  if (DecodeAccount* account = DecodeAccount::Current()) account->Release(bytes);
}

std::size_t BytesOf(glm::ivec2 size) { return std::size_t{4} * size.x * size.y; }

/// Of `size` pixels, charged to the open account.
engine::Bitmap NewBitmap(glm::ivec2 size) {
  Charge(BytesOf(size));
  return {size.x, size.y, std::vector<Byte>(BytesOf(size))};
}

engine::FittedPicture Refused(std::string why, glm::ivec2 own = glm::ivec2(0)) {
  return {.ownSize = engine::Vec2(own), .refusal = std::move(why)};
}

std::string TooLarge(glm::ivec2 own) {
  return "The picture is too large: " + std::to_string(own.x) + " by " + std::to_string(own.y);
}

std::string NeedsMoreThan(std::size_t bytes) {
  return "The picture would need more than " + std::to_string(bytes >> 20) + " MB to decode";
}

bool TooLong(glm::ivec2 own) { return std::max(own.x, own.y) > kLargestSide; }

glm::ivec2 Swapped(glm::ivec2 size) { return {size.y, size.x}; }

/// The size to decode a picture of `own` pixels, as stored, to, so that once turned it fits.
glm::ivec2 FitStored(glm::ivec2 own, glm::ivec2 largest, Orientation orientation) {
  return SwapsSides(orientation) ? Swapped(FitWithin(Swapped(own), largest))
                                 : FitWithin(own, largest);
}

/// As the picture is to be seen. The stored pixels are let go of once turned.
engine::Bitmap Oriented(engine::Bitmap stored, Orientation orientation) {
  if (orientation == Orientation::AsStored || stored.pixels.empty()) return stored;
  const int width = stored.width;
  const int height = stored.height;
  const bool swaps = SwapsSides(orientation);
  engine::Bitmap shown = NewBitmap(swaps ? glm::ivec2(height, width) : glm::ivec2(width, height));
  const Byte* from = stored.pixels.data();
  Byte* to = shown.pixels.data();
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case Orientation::Mirrored:
          sx = width - 1 - x;
          break;
        case Orientation::UpsideDown:
          sx = width - 1 - x, sy = height - 1 - y;
          break;
        case Orientation::Flipped:
          sy = height - 1 - y;
          break;
        case Orientation::Transposed:
          sx = y, sy = x;
          break;
        case Orientation::Clockwise:
          sx = y, sy = height - 1 - x;
          break;
        case Orientation::Transversed:
          sx = width - 1 - y, sy = height - 1 - x;
          break;
        case Orientation::Anticlockwise:
          sx = width - 1 - y, sy = x;
          break;
        case Orientation::AsStored:
          break;
      }
      std::memcpy(&to[std::size_t{4} * (std::size_t{1} * y * shown.width + x)],
                  &from[std::size_t{4} * (std::size_t{1} * sy * width + sx)], 4);
    }
  }
  stored = {};
  Release(BytesOf({width, height}));
  return shown;
}

/// Which pixel of the smaller picture each of a side's pixels falls in, and how many fall in each.
struct SideMap {
  SideMap(int from, int to) : target(from), count(to) {
    for (int i = 0; i < from; ++i) {
      target[i] = static_cast<int>(std::int64_t{i} * to / from);
      ++count[target[i]];
    }
  }
  CountedVector<int> target;
  CountedVector<int> count;
};

std::uint32_t Premultiply(const Byte* pixel, int channel) {
  const unsigned alpha = pixel[3];
  if (channel == 3 || alpha == 255) return pixel[channel];
  return (pixel[channel] * alpha + 127) / 255;
}

/// Takes the rows of a picture, top first, and keeps the mean of each block of pixels that one
/// pixel of the smaller picture covers.
class Shrinker {
 public:
  Shrinker(glm::ivec2 from, glm::ivec2 to)
      : from_(from),
        bitmap_(NewBitmap(to)),
        columns_(from.x, to.x),
        sums_(std::size_t{4} * to.x),
        counts_(to.x) {}

  /// RGBA, not premultiplied.
  void Take(const Byte* row) {
    if (taken_ == from_.y) return;
    const int target = TargetRow(taken_);
    for (int x = 0; x < from_.x; ++x, row += 4) {
      std::uint64_t* sum = &sums_[std::size_t{4} * columns_.target[x]];
      for (int i = 0; i < 4; ++i) sum[i] += Premultiply(row, i);
      ++counts_[columns_.target[x]];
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
  SideMap columns_;
  CountedVector<std::uint64_t> sums_;    ///< Of the target row being filled, four for each pixel.
  CountedVector<std::uint64_t> counts_;  ///< Source pixels in each of its pixels.
  int taken_ = 0;
};

/// Takes the pixels of a picture in any order, each once, as the passes of an interlaced PNG bring
/// them, and keeps the mean of those that each pixel of the smaller picture covers. At its own
/// size it holds only its output; smaller, 16 bytes for each pixel of that.
class Scatter {
 public:
  Scatter(glm::ivec2 from, glm::ivec2 to)
      : direct_(from == to), bitmap_(NewBitmap(to)), columns_(from.x, to.x), rows_(from.y, to.y) {
    const std::uint64_t most =
        static_cast<std::uint64_t>(*std::ranges::max_element(rows_.count)) *
        static_cast<std::uint64_t>(*std::ranges::max_element(columns_.count));
    wide_ = most > UINT32_MAX / 255;
    if (direct_) return;
    if (wide_) {
      wideSums_.resize(bitmap_.pixels.size());
    } else {
      sums_.resize(bitmap_.pixels.size());
    }
  }

  /// RGBA, not premultiplied.
  void Put(int x, int y, const Byte* pixel) {
    const std::size_t at =
        std::size_t{4} * (std::size_t{1} * rows_.target[y] * bitmap_.width + columns_.target[x]);
    for (int i = 0; i < 4; ++i) {
      if (direct_) {
        bitmap_.pixels[at + i] = static_cast<Byte>(Premultiply(pixel, i));
      } else if (wide_) {
        wideSums_[at + i] += Premultiply(pixel, i);
      } else {
        sums_[at + i] += Premultiply(pixel, i);
      }
    }
  }

  engine::Bitmap Finish() {
    if (direct_) return std::move(bitmap_);
    for (int y = 0; y < bitmap_.height; ++y) {
      for (int x = 0; x < bitmap_.width; ++x) {
        const std::uint64_t count =
            std::max<std::uint64_t>(1, std::uint64_t{1} * rows_.count[y] * columns_.count[x]);
        const std::size_t at = std::size_t{4} * (std::size_t{1} * y * bitmap_.width + x);
        for (int i = 0; i < 4; ++i) {
          const std::uint64_t sum = wide_ ? wideSums_[at + i] : sums_[at + i];
          bitmap_.pixels[at + i] = static_cast<Byte>((sum + count / 2) / count);
        }
      }
    }
    return std::move(bitmap_);
  }

 private:
  bool direct_;
  bool wide_;  ///< Where a pixel covers so many that 32 bits could not sum them.
  engine::Bitmap bitmap_;
  SideMap columns_;
  SideMap rows_;
  CountedVector<std::uint32_t> sums_;
  CountedVector<std::uint64_t> wideSums_;
};

// PNG, read by the library's progressive reader, which hands over each row as soon as it is
// inflated: once the last one of the last pass has come, the reading stops, whatever compressed
// data follows. Its memory comes through the decode's account.

struct PngReading {
  glm::ivec2 largest;
  const GoOn* goOn;
  Orientation orientation;
  glm::ivec2 own{0};
  bool interlaced = false;
  std::optional<Shrinker> shrinker;
  std::optional<Scatter> scatter;
  std::size_t rowsLeft = 0;  ///< Over all passes.
  bool complete = false;
  const char* refusal = kDamaged;
};

PngReading& ReadingOf(png_structp png) {
  return *static_cast<PngReading*>(png_get_progressive_ptr(png));
}

[[noreturn]] void StopPng(png_structp png, const char* refusal) {
  ReadingOf(png).refusal = refusal;
  png_longjmp(png, 1);
}

png_voidp AllocateForPng(png_structp, png_alloc_size_t bytes) {
  return desktop_picture_malloc(bytes);
}

void FreeForPng(png_structp, png_voidp block) { desktop_picture_free(block); }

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
  // Each pass comes as a small picture of its own, whose pixels the scatter puts in their places.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{4} * reading.own.x) StopPng(png, kDamaged);
  const glm::ivec2 fitted = FitStored(reading.own, reading.largest, reading.orientation);
  bool made = true;
  try {
    if (reading.interlaced) {
      for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(reading.own.x, pass) > 0) {
          reading.rowsLeft += PNG_PASS_ROWS(reading.own.y, pass);
        }
      }
      reading.scatter.emplace(reading.own, fitted);
    } else {
      reading.rowsLeft = reading.own.y;
      reading.shrinker.emplace(reading.own, fitted);
    }
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (!made) StopPng(png, kRanOut);
}

void OnPngRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  PngReading& reading = ReadingOf(png);
  if (!row || reading.rowsLeft == 0) return;
  if (Abandoned(*reading.goOn)) StopPng(png, kAbandoned);
  if (reading.interlaced) {
    const int width = static_cast<int>(PNG_PASS_COLS(reading.own.x, pass));
    const int y = static_cast<int>(PNG_ROW_FROM_PASS_ROW(number, pass));
    for (int i = 0; i < width; ++i, row += 4) {
      reading.scatter->Put(static_cast<int>(PNG_COL_FROM_PASS_COL(i, pass)), y, row);
    }
  } else {
    reading.shrinker->Take(row);
  }
  if (--reading.rowsLeft > 0) return;
  reading.complete = true;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

/// True once every row has come.
bool ReadPng(png_structp png, png_infop info, PngReading& reading, std::string_view file) {
  if (setjmp(png_jmpbuf(png))) return reading.complete;
  // What no picture on a screen needs, and what a hostile file would swell. Its orientation is
  // read from the file beside.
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

engine::FittedPicture DecodePng(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                Orientation orientation) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                             IgnorePngWarning, nullptr, AllocateForPng, FreeForPng);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Refused(kDamaged);
  }
  PngReading reading{largest, &goOn, orientation};
  const bool whole = ReadPng(png, info, reading, file);
  png_destroy_read_struct(&png, &info, nullptr);
  if (whole) {
    return {reading.interlaced ? reading.scatter->Finish() : reading.shrinker->Finish(),
            engine::Vec2(reading.own)};
  }
  if (reading.refusal) return Refused(reading.refusal, reading.own);
  return Refused(TooLarge(reading.own), reading.own);
}

// JPEG. Each of its library's warnings is taken for a failure, as its authors advise for files
// from outside; its progress report counts scans. Its memory manager is a table of functions:
// each that allocates is wrapped, so that the decode's account is charged before the memory is
// taken. Those that the library calls only from within the manager are priced by their callers:
// an array by its rows, and the virtual arrays, which it makes whole, by their request.

struct JpegGuard {
  jpeg_error_mgr manager;  ///< First, so that the library's pointer to it points to the guard.
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  const GoOn* goOn;
  const char* refusal = kDamaged;
  jpeg_memory_mgr own;           ///< The manager's functions, as the library made them.
  std::size_t virtualBytes = 0;  ///< Asked for and not yet made.
};

JpegGuard& GuardOf(j_common_ptr jpeg) { return *reinterpret_cast<JpegGuard*>(jpeg->err); }

[[noreturn]] void StopJpeg(j_common_ptr jpeg, const char* refusal) {
  JpegGuard& guard = GuardOf(jpeg);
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
  if (Abandoned(*GuardOf(jpeg).goOn)) StopJpeg(jpeg, kAbandoned);
}

void ChargeJpeg(j_common_ptr jpeg, std::size_t bytes) {
  DecodeAccount* account = DecodeAccount::Current();
  if (account && !account->Charge(bytes)) StopJpeg(jpeg, kRanOut);
}

void* JpegSmall(j_common_ptr jpeg, int pool, std::size_t bytes) {
  ChargeJpeg(jpeg, bytes);
  return GuardOf(jpeg).own.alloc_small(jpeg, pool, bytes);
}

void* JpegLarge(j_common_ptr jpeg, int pool, std::size_t bytes) {
  ChargeJpeg(jpeg, bytes);
  return GuardOf(jpeg).own.alloc_large(jpeg, pool, bytes);
}

JSAMPARRAY JpegSamples(j_common_ptr jpeg, int pool, JDIMENSION perRow, JDIMENSION rows) {
  ChargeJpeg(jpeg, (std::size_t{perRow} * sizeof(JSAMPLE) + sizeof(JSAMPROW)) * rows);
  return GuardOf(jpeg).own.alloc_sarray(jpeg, pool, perRow, rows);
}

JBLOCKARRAY JpegBlocks(j_common_ptr jpeg, int pool, JDIMENSION perRow, JDIMENSION rows) {
  ChargeJpeg(jpeg, (std::size_t{perRow} * sizeof(JBLOCK) + sizeof(JBLOCKROW)) * rows);
  return GuardOf(jpeg).own.alloc_barray(jpeg, pool, perRow, rows);
}

jvirt_sarray_ptr JpegVirtualSamples(j_common_ptr jpeg, int pool, boolean zero, JDIMENSION perRow,
                                    JDIMENSION rows, JDIMENSION access) {
  GuardOf(jpeg).virtualBytes += (std::size_t{perRow} * sizeof(JSAMPLE) + sizeof(JSAMPROW)) * rows;
  return GuardOf(jpeg).own.request_virt_sarray(jpeg, pool, zero, perRow, rows, access);
}

jvirt_barray_ptr JpegVirtualBlocks(j_common_ptr jpeg, int pool, boolean zero, JDIMENSION perRow,
                                   JDIMENSION rows, JDIMENSION access) {
  GuardOf(jpeg).virtualBytes += (std::size_t{perRow} * sizeof(JBLOCK) + sizeof(JBLOCKROW)) * rows;
  return GuardOf(jpeg).own.request_virt_barray(jpeg, pool, zero, perRow, rows, access);
}

void JpegRealize(j_common_ptr jpeg) {
  ChargeJpeg(jpeg, std::exchange(GuardOf(jpeg).virtualBytes, 0));
  GuardOf(jpeg).own.realize_virt_arrays(jpeg);
}

/// Of a reader or a writer.
void CountJpegMemory(j_common_ptr jpeg, JpegGuard& guard) {
  guard.own = *jpeg->mem;
  jpeg->mem->alloc_small = JpegSmall;
  jpeg->mem->alloc_large = JpegLarge;
  jpeg->mem->alloc_sarray = JpegSamples;
  jpeg->mem->alloc_barray = JpegBlocks;
  jpeg->mem->request_virt_sarray = JpegVirtualSamples;
  jpeg->mem->request_virt_barray = JpegVirtualBlocks;
  jpeg->mem->realize_virt_arrays = JpegRealize;
  // Without a backing store, it would fail at its own limit: the account is the limit.
  jpeg->mem->max_memory_to_use = 0;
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
  Orientation orientation;
  glm::ivec2 own{0};
  std::optional<CountedVector<Byte>> row;
  std::optional<Shrinker> shrinker;
};

/// Its library scales by eighths for less work, down to an eighth; what is left is the
/// shrinker's. False when the file is refused. Stops after the last row, since nothing after it
/// changes the picture.
bool ReadJpeg(jpeg_decompress_struct& jpeg, JpegGuard& guard, std::string_view file,
              JpegReading& reading) {
  if (setjmp(guard.jump)) return false;
  jpeg_create_decompress(&jpeg);
  CountJpegMemory(reinterpret_cast<j_common_ptr>(&jpeg), guard);
  guard.progress.progress_monitor = OnJpegProgress;
  jpeg.progress = &guard.progress;
  jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&jpeg, TRUE);
  reading.own = glm::ivec2(jpeg.image_width, jpeg.image_height);
  if (TooLong(reading.own)) {
    guard.refusal = nullptr;
    return false;
  }
  const bool ink = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
  jpeg.out_color_space = ink ? JCS_CMYK : JCS_EXT_RGBA;
  const glm::ivec2 fitted = FitStored(reading.own, reading.largest, reading.orientation);
  jpeg.scale_denom = 8;
  for (jpeg.scale_num = 1; jpeg.scale_num < 8; ++jpeg.scale_num) {
    jpeg_calc_output_dimensions(&jpeg);
    if (static_cast<int>(jpeg.output_width) >= fitted.x &&
        static_cast<int>(jpeg.output_height) >= fitted.y) {
      break;
    }
  }
  jpeg_start_decompress(&jpeg);
  const glm::ivec2 scaled(jpeg.output_width, jpeg.output_height);
  if (jpeg.output_components != 4 || scaled.x < fitted.x || scaled.y < fitted.y) return false;
  bool made = true;
  try {
    reading.row.emplace(std::size_t{4} * scaled.x);
    reading.shrinker.emplace(scaled, fitted);
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (!made) StopJpeg(reinterpret_cast<j_common_ptr>(&jpeg), kRanOut);
  while (jpeg.output_scanline < jpeg.output_height) {
    if (Abandoned(*guard.goOn)) StopJpeg(reinterpret_cast<j_common_ptr>(&jpeg), kAbandoned);
    JSAMPROW start = reading.row->data();
    if (jpeg_read_scanlines(&jpeg, &start, 1) != 1) return false;
    if (ink) InkToLight(start, scaled.x, jpeg.saw_Adobe_marker);
    reading.shrinker->Take(start);
  }
  return true;
}

engine::FittedPicture DecodeJpeg(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                 Orientation orientation) {
  jpeg_decompress_struct jpeg{};
  JpegGuard guard{.goOn = &goOn};
  jpeg.err = jpeg_std_error(&guard.manager);
  guard.manager.error_exit = OnJpegError;
  guard.manager.emit_message = OnJpegMessage;
  JpegReading reading{largest, orientation};
  const bool whole = ReadJpeg(jpeg, guard, file, reading);
  jpeg_destroy_decompress(&jpeg);
  if (whole) return {reading.shrinker->Finish(), engine::Vec2(reading.own)};
  if (guard.refusal) return Refused(guard.refusal, reading.own);
  return Refused(TooLarge(reading.own), reading.own);
}

// WebP. Scaled as it is decoded. Its library takes its memory through the decode's account.

const Byte* Bytes(std::string_view file) { return reinterpret_cast<const Byte*>(file.data()); }

engine::FittedPicture DecodeWebp(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                 Orientation orientation) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(Bytes(file), file.size(), &features) != VP8_STATUS_OK) {
    return Refused(kNoPicture);
  }
  const glm::ivec2 own(features.width, features.height);
  if (TooLong(own)) return Refused(TooLarge(own), own);
  if (features.has_animation) return Refused(kMoving, own);

  engine::Bitmap bitmap = NewBitmap(FitStored(own, largest, orientation));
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

engine::FittedPicture DecodeOnce(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                 Orientation orientation) {
  if (file.size() >= 8 && png_sig_cmp(Bytes(file), 0, 8) == 0) {
    return DecodePng(file, largest, goOn, orientation);
  }
  if (file.starts_with("\xFF\xD8")) return DecodeJpeg(file, largest, goOn, orientation);
  return DecodeWebp(file, largest, goOn, orientation);
}

/// What `work` gives within an account of `budget`: none when it could not have the memory that
/// it asked for, and then why. One that found no room waits for it and begins again, in the place
/// in line where it first stood.
template <class Work>
auto WithinBudget(PictureBudget& budget, const GoOn& goOn, Work work)
    -> std::pair<std::optional<decltype(work())>, Shortfall> {
  PlaceInLine place(budget);
  for (;;) {
    std::optional<decltype(work())> result;
    Shortfall shortfall;
    std::size_t asked;
    {
      DecodeAccount account(place, goOn);
      try {
        result.emplace(work());
      } catch (const std::bad_alloc&) {
        account.RanOut();
      }
      shortfall = account.shortfall();
      asked = account.Asked();
    }
    if (shortfall == Shortfall::NoRoomNow) {
      if (place.WaitForRoom(asked, goOn)) continue;
      shortfall = Shortfall::Stopped;
    }
    if (shortfall != Shortfall::None) result.reset();
    return {std::move(result), shortfall};
  }
}

// The fitted form, kept on the disk.

bool Opaque(const engine::Bitmap& bitmap) {
  for (std::size_t at = 3; at < bitmap.pixels.size(); at += 4) {
    if (bitmap.pixels[at] != 255) return false;
  }
  return true;
}

/// Where the writer puts the file: a buffer of ours, charged as it grows.
struct JpegOutput {
  static constexpr std::size_t kFirstBytes = 64 << 10;

  static void Begin(j_compress_ptr jpeg) {
    auto& output = *reinterpret_cast<JpegOutput*>(jpeg->dest);
    Grow(jpeg, output, 0, kFirstBytes);
  }
  /// The buffer is full, whatever its pointers say: the library may not have updated them.
  static boolean Full(j_compress_ptr jpeg) {
    auto& output = *reinterpret_cast<JpegOutput*>(jpeg->dest);
    Grow(jpeg, output, output.bytes.size(), 2 * output.bytes.size());
    return TRUE;
  }
  static void End(j_compress_ptr jpeg) {
    auto& output = *reinterpret_cast<JpegOutput*>(jpeg->dest);
    output.bytes.resize(output.bytes.size() - output.destination.free_in_buffer);
  }
  static void Grow(j_compress_ptr jpeg, JpegOutput& output, std::size_t written, std::size_t size) {
    bool grown = true;
    try {
      output.bytes.resize(size);
    } catch (const std::bad_alloc&) {
      grown = false;
    }
    if (!grown) StopJpeg(reinterpret_cast<j_common_ptr>(jpeg), kRanOut);
    output.destination.next_output_byte = output.bytes.data() + written;
    output.destination.free_in_buffer = output.bytes.size() - written;
  }

  jpeg_destination_mgr destination{
      .init_destination = Begin, .empty_output_buffer = Full, .term_destination = End};
  CountedVector<Byte> bytes;
};

bool WriteJpeg(jpeg_compress_struct& jpeg, JpegGuard& writing, const engine::Bitmap& bitmap,
               const GoOn& goOn, JpegOutput& output) {
  if (setjmp(writing.jump)) return false;
  jpeg_create_compress(&jpeg);
  CountJpegMemory(reinterpret_cast<j_common_ptr>(&jpeg), writing);
  jpeg.dest = &output.destination;
  jpeg.image_width = bitmap.width;
  jpeg.image_height = bitmap.height;
  jpeg.input_components = 4;
  jpeg.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  while (jpeg.next_scanline < jpeg.image_height) {
    if (Abandoned(goOn)) return false;
    JSAMPROW row =
        const_cast<Byte*>(&bitmap.pixels[std::size_t{4} * bitmap.width * jpeg.next_scanline]);
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  return true;
}

/// Of an opaque picture, whose premultiplied colours are its own.
std::string EncodeJpeg(const engine::Bitmap& bitmap, const GoOn& goOn) {
  jpeg_compress_struct jpeg{};
  JpegGuard writing{.goOn = &goOn};
  jpeg.err = jpeg_std_error(&writing.manager);
  writing.manager.error_exit = OnJpegError;
  JpegOutput output;
  const bool written = WriteJpeg(jpeg, writing, bitmap, goOn, output);
  jpeg_destroy_compress(&jpeg);
  if (!written) return "";
  Charge(output.bytes.size());
  return std::string(output.bytes.begin(), output.bytes.end());
}

int GoOnForWebp(int, const WebPPicture* picture) {
  return !Abandoned(*static_cast<const GoOn*>(picture->user_data));
}

/// Of straight RGBA.
std::string EncodeWebp(const engine::Bitmap& straight, bool lossless, const GoOn& goOn) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {};
  config.lossless = lossless;
  config.quality = lossless ? 25 : kWebpQuality;
  config.method = lossless ? 1 : 4;
  picture.use_argb = lossless;
  picture.width = straight.width;
  picture.height = straight.height;
  picture.progress_hook = GoOnForWebp;
  picture.user_data = const_cast<GoOn*>(&goOn);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  std::string file;
  if (WebPPictureImportRGBA(&picture, straight.pixels.data(), 4 * straight.width) &&
      WebPEncode(&config, &picture)) {
    Charge(writer.size);
    file.assign(reinterpret_cast<char*>(writer.mem), writer.size);
  }
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  return file;
}

/// The smallest file of the forms that fit the picture: JPEG for an opaque one, else WebP, lossy
/// or lossless, and PNG where neither can be had. Empty when it was no longer wanted. Within a
/// decode's account, the encoders, the copies and each file are charged to it.
std::string EncodeFitted(const engine::Bitmap& bitmap, const GoOn& goOn) {
  std::string fitted;
  if (Opaque(bitmap)) {
    fitted = EncodeJpeg(bitmap, goOn);
  } else {
    Charge(bitmap.pixels.size());
    {
      const engine::Bitmap straight = Unpremultiplied(bitmap);
      for (const bool lossless : {false, true}) {
        std::string file = EncodeWebp(straight, lossless, goOn);
        if (file.empty()) continue;
        if (fitted.empty() || file.size() < fitted.size()) std::swap(fitted, file);
        Release(file.size());
      }
    }
    Release(bitmap.pixels.size());
  }
  if (fitted.empty() && !Abandoned(goOn)) fitted = EncodePng(bitmap);
  return fitted;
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

/// One attempt, within the open account: the picture as it is to be seen, and its fitted form
/// when that is asked for and worth a file. All of it stays charged: the file that it reads while
/// it reads it, and the pixels and the fitted form for as long as the picture holds them.
engine::FittedPicture FitWithinAccount(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                       const FileLook& look, bool keepFitted) {
  Charge(file.size());
  engine::FittedPicture picture = DecodeOnce(file, largest, goOn, look.orientation);
  if (!picture.refusal.empty()) return picture;
  picture.bitmap = Oriented(std::move(picture.bitmap), look.orientation);
  if (SwapsSides(look.orientation)) picture.ownSize = {picture.ownSize.y, picture.ownSize.x};
  // A file far larger than its pixels holds what no screen shows, and would swell the cache; one
  // that is turned as it is read would be turned again by a reader that knows no EXIF.
  const bool swollen = file.size() > 2 * picture.bitmap.pixels.size() + kSmallFileBytes;
  if (keepFitted && (picture.Scaled() || swollen || look.bulkBytes > kSmallBulkBytes ||
                     look.orientation != Orientation::AsStored)) {
    picture.fittedFile = EncodeFitted(picture.bitmap, goOn);
    if (picture.fittedFile.empty()) {
      return {.ownSize = picture.ownSize, .refusal = kAbandoned, .abandoned = true};
    }
  }
  if (DecodeAccount* account = DecodeAccount::Current()) {
    picture.memory = account->Keep(picture.bitmap.pixels.size() + picture.fittedFile.size());
  }
  return picture;
}

engine::FittedPicture Fit(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                          PictureBudget& budget, bool keepFitted) {
  largest = glm::max(largest, glm::ivec2(1));
  if (file.size() > engine::Screen::kLargestPictureBytes) return Refused(kNoPicture);
  const FileLook look = LookThrough(file);
  auto [picture, shortfall] = WithinBudget(
      budget, goOn, [&] { return FitWithinAccount(file, largest, goOn, look, keepFitted); });
  switch (shortfall) {
    case Shortfall::None:
      break;
    case Shortfall::OverTheBound:
      return Refused(NeedsMoreThan(budget.Bytes()));
    case Shortfall::NoRoomNow:
    case Shortfall::Stopped:
      return {.refusal = kAbandoned, .abandoned = true};
    case Shortfall::OutOfMemory: {
      engine::FittedPicture refused = Refused(kRanOut);
      refused.passing = true;
      return refused;
    }
  }
  if (picture->refusal == kAbandoned) picture->abandoned = true;
  return std::move(*picture);
}

engine::FittedPicture DecodeAndKeep(const std::string& path, glm::ivec2 largest, bool keepFitted,
                                    const GoOn& goOn) {
  const auto file = engine::ReadFile(path, engine::Screen::kLargestPictureBytes);
  if (!file) {
    engine::FittedPicture refused = Refused(engine::FileExists(path) ? kNoPicture : kNoSuchFile);
    // Another chain may have removed it: that says nothing of the picture.
    refused.passing = refused.refusal == kNoSuchFile;
    return refused;
  }
  return Fit(*file, largest, goOn, PictureBudget::Shared(), keepFitted);
}

}  // namespace

glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest) {
  if (size.x <= largest.x && size.y <= largest.y) return size;
  const double scale =
      std::min(static_cast<double>(largest.x) / size.x, static_cast<double>(largest.y) / size.y);
  return glm::max(glm::ivec2(glm::dvec2(size) * scale), glm::ivec2(1));
}

engine::FittedPicture DecodeToFit(std::string_view file, glm::ivec2 largest, const GoOn& goOn,
                                  PictureBudget& budget) {
  return Fit(file, largest, goOn, budget, false);
}

engine::FittedPicture DecodeFileToFit(const std::string& path, glm::ivec2 largest, bool keepFitted,
                                      const GoOn& goOn) {
  try {
    return DecodeAndKeep(path, largest, keepFitted, goOn);
  } catch (const std::bad_alloc&) {
    engine::FittedPicture refused = Refused(kRanOut);
    refused.passing = true;
    return refused;
  }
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
  // Within a decode's account, as the fitted form, the copy and the file are charged to it.
  Charge(bitmap.pixels.size());
  std::vector<Byte> straight = Unpremultiplied(bitmap).pixels;
  std::vector<png_bytep> rows(bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) rows[y] = &straight[std::size_t{4} * bitmap.width * y];
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                              nullptr, AllocateForPng, FreeForPng);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string out;
  const bool written = info && WritePng(png, info, bitmap, rows, out);
  png_destroy_write_struct(&png, &info);
  straight = {};
  Release(bitmap.pixels.size());
  if (!written) return {};
  Charge(out.size());
  return out;
}

}  // namespace desktop
