#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// Premultiplied RGBA, four bytes a pixel, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// A picture that the screen can draw. It must not outlive its screen.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual Vec2 Size() const = 0;
};

struct Vertex {
  Vec2 position;         ///< Pixels from the top left corner.
  std::uint8_t tint[4];  ///< Premultiplied RGBA.
  Vec2 uv;               ///< From the texture's top left corner, 0 to 1.
};

/// One frame, back to front. A batch is one draw call.
struct DrawList {
  struct Batch {
    const Texture* texture;  ///< None for a plain colour.
    Rect clip;               ///< Pixels from the top left corner.
    int firstIndex;
    int indexCount;
  };

  Color background = kWhite;
  std::vector<Vertex> vertices;
  std::vector<int> indices;  ///< Three for each triangle.
  std::vector<Batch> batches;
};

/// The ways that the device may turn the picture.
struct Orientations {
  bool landscapeLeft = true;
  bool landscapeRight = true;
  bool portrait = true;
  bool portraitUpsideDown = true;
};

/// How the game would like to be shown. The device reads it when it paces and turns the picture.
struct DisplayWishes {
  int frameRate = 60;
  int verticalSyncCount = 1;
  Orientations orientations;
};

class Screen {
 public:
  /// No picture with a longer side is decoded at all.
  static constexpr int kLargestPictureSide = 8192;

  virtual ~Screen() = default;

  /// In pixels.
  virtual Vec2 Size() const = 0;
  /// The size that the header of an image file claims, read without decoding: a small file can
  /// claim a huge picture. None when the bytes do not begin like an image that the screen reads.
  virtual std::optional<Vec2> SizeOfPicture(std::string_view file) const = 0;
  /// From the bytes of an image file; none when they are no image.
  virtual std::shared_ptr<Texture> DecodeTexture(std::string_view file) = 0;
  /// Decodes a picture from outside on another thread, to fit within `largest` pixels: a larger
  /// one is scaled down, keeping its shape, as it is decoded, so memory never holds it whole. No
  /// pixels for what is no picture, is damaged, or has a side longer than `kLargestPictureSide`.
  /// Abandoning the future leaves the decoding to end on its own.
  virtual std::future<Bitmap> DecodeToFit(std::string file, Vec2 largest) = 0;
  /// The same for a file that is known to be sound. The screen may decode it while the game goes
  /// on, and waits for it only in a frame that draws it.
  virtual std::shared_ptr<Texture> DecodeAhead(std::string file) { return DecodeTexture(file); }
  virtual std::shared_ptr<Texture> MakeTexture(const Bitmap& bitmap) = 0;
  /// The list and its textures stay valid until the next frame begins.
  virtual void Present(const DrawList& frame) = 0;

  DisplayWishes wishes;
};

}  // namespace engine
