#include "desktop/pictures.h"

// The two libraries report a damaged file by a long jump, which must not cross C++ objects that
// are made after its target: all of those are made before it.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "desktop/webp.h"

namespace desktop {
namespace {

using Byte = std::uint8_t;

std::uint32_t ByteAt(std::string_view file, std::size_t at) { return static_cast<Byte>(file[at]); }
std::uint32_t BigEndian16(std::string_view file, std::size_t at) {
  return ByteAt(file, at) << 8 | ByteAt(file, at + 1);
}
std::uint32_t BigEndian32(std::string_view file, std::size_t at) {
  return BigEndian16(file, at) << 16 | BigEndian16(file, at + 2);
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::size_t kPngHeaderBytes = 33;  ///< The signature and the image header chunk.
constexpr std::size_t kPngInterlaceAt = 28;

bool IsPng(std::string_view file) {
  return file.size() >= kPngHeaderBytes && file.starts_with(kPngSignature) &&
         file.substr(12, 4) == "IHDR";
}

bool IsJpeg(std::string_view file) { return file.starts_with("\xFF\xD8"); }

/// The size stands in the first segment that starts a frame.
std::optional<glm::ivec2> SizeOfJpeg(std::string_view file) {
  for (std::size_t at = 2; at + 9 <= file.size() && ByteAt(file, at) == 0xFF;
       at += 2 + BigEndian16(file, at + 2)) {
    const std::uint32_t marker = ByteAt(file, at + 1);
    const bool startsFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startsFrame) return glm::ivec2(BigEndian16(file, at + 7), BigEndian16(file, at + 5));
  }
  return std::nullopt;
}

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

struct PngSource {
  std::string_view file;
  std::size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep into, png_size_t count) {
  auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
  if (source.file.size() - source.at < count) png_error(png, "cut short");
  std::copy_n(source.file.data() + source.at, count, into);
  source.at += count;
}

void IgnorePngWarning(png_structp, png_const_charp) {}

/// False when the file is damaged. `rows` holds the whole picture when it is interlaced, and one
/// row otherwise.
bool ReadPng(png_structp png, png_infop info, PngSource& source, glm::ivec2 size, bool interlaced,
             std::vector<Byte>& rows, std::vector<Byte*>& starts, Shrinker& shrinker) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  if (static_cast<int>(png_get_image_width(png, info)) != size.x ||
      static_cast<int>(png_get_image_height(png, info)) != size.y) {
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  if (interlaced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{4} * size.x) return false;
  if (interlaced) {
    png_read_image(png, starts.data());
    for (Byte* row : starts) shrinker.Take(row);
  } else {
    for (int y = 0; y < size.y; ++y) {
      png_read_row(png, rows.data(), nullptr);
      shrinker.Take(rows.data());
    }
  }
  return true;
}

engine::Bitmap DecodePng(std::string_view file, glm::ivec2 size, glm::ivec2 fitted) {
  const bool interlaced = ByteAt(file, kPngInterlaceAt) != 0;
  // Interlaced rows come in passes over the whole picture, so it cannot be taken row by row.
  if (interlaced && fitted != size) return {};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {};
  }
  PngSource source{file};
  std::vector<Byte> rows(std::size_t{4} * size.x * (interlaced ? size.y : 1));
  std::vector<Byte*> starts;
  for (int y = 0; interlaced && y < size.y; ++y)
    starts.push_back(&rows[std::size_t{4} * size.x * y]);
  Shrinker shrinker(size, fitted);
  const bool whole = ReadPng(png, info, source, size, interlaced, rows, starts, shrinker);
  png_destroy_read_struct(&png, &info, nullptr);
  return whole ? shrinker.Finish() : engine::Bitmap{};
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnJpegError(j_common_ptr jpeg) {
  std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

/// Its library scales by an eighth, a quarter or a half for less work; what is left is the
/// shrinker's. False when the file is damaged.
bool ReadJpeg(jpeg_decompress_struct& jpeg, JpegErrors& errors, std::string_view file,
              glm::ivec2 fitted, std::vector<Byte>& row, std::optional<Shrinker>& shrinker) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&jpeg, TRUE);
  jpeg.out_color_space = JCS_EXT_RGBA;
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
  row.resize(std::size_t{4} * scaled.x);
  shrinker.emplace(scaled, fitted);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW start = row.data();
    if (jpeg_read_scanlines(&jpeg, &start, 1) != 1) return false;
    shrinker->Take(row.data());
  }
  jpeg_finish_decompress(&jpeg);
  return true;
}

engine::Bitmap DecodeJpeg(std::string_view file, glm::ivec2 fitted) {
  jpeg_decompress_struct jpeg{};
  JpegErrors errors{};
  jpeg.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnJpegError;
  errors.manager.output_message = IgnoreJpegMessage;
  std::vector<Byte> row;
  std::optional<Shrinker> shrinker;
  const bool whole = ReadJpeg(jpeg, errors, file, fitted, row, shrinker);
  jpeg_destroy_decompress(&jpeg);
  return whole && shrinker ? shrinker->Finish() : engine::Bitmap{};
}

}  // namespace

std::optional<glm::ivec2> SizeOfPicture(std::string_view file) {
  if (IsPng(file)) return glm::ivec2(BigEndian32(file, 16), BigEndian32(file, 20));
  if (IsJpeg(file)) return SizeOfJpeg(file);
  if (const auto webp = SizeOfWebp(file)) return glm::ivec2(*webp);
  return std::nullopt;
}

glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 largest) {
  if (size.x <= largest.x && size.y <= largest.y) return size;
  const double scale =
      std::min(static_cast<double>(largest.x) / size.x, static_cast<double>(largest.y) / size.y);
  return glm::max(glm::ivec2(glm::dvec2(size) * scale), glm::ivec2(1));
}

engine::Bitmap DecodeToFit(std::string_view file, glm::ivec2 largest) {
  const auto size = SizeOfPicture(file);
  if (!size || glm::any(glm::lessThan(*size, glm::ivec2(1))) ||
      std::max(size->x, size->y) > engine::Screen::kLargestPictureSide) {
    return {};
  }
  const glm::ivec2 fitted = FitWithin(*size, glm::max(largest, glm::ivec2(1)));
  if (IsPng(file)) return DecodePng(file, *size, fitted);
  if (IsJpeg(file)) return DecodeJpeg(file, fitted);
  return DecodeWebp(file, fitted);
}

}  // namespace desktop
