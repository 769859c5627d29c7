#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/background.h"
#include "engine/base/math.h"

namespace engine {

/// Premultiplied RGBA, four bytes a pixel, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// What a decode to fit gives.
struct FittedPicture {
  /// Scaled down when the picture is larger than was asked for. No pixels when refused.
  Bitmap bitmap;
  /// The picture's own size, as its decoder read it.
  Vec2 ownSize{0};
  /// Why there are no pixels, in a short line; empty when there are.
  std::string refusal;
  /// The fitted picture as a file of its own, when it was asked for and the picture was scaled, or
  /// its file was far larger than its pixels.
  std::string fittedFile;
  /// Refused only because nobody waited for it any more: the picture may well be sound.
  bool abandoned = false;
  /// Refused for a reason that may not hold next time, such as a file that was gone or a decode
  /// that nobody waited for: the picture is not to be remembered as refused.
  bool passing = false;
  /// What the pixels and the fitted file hold of the decoder's memory, given back when the last
  /// copy of this goes.
  std::shared_ptr<const void> memory;

  /// Refused for what the picture is: damaged, too large or too costly. Asking again would not
  /// help.
  bool Lasting() const { return !refusal.empty() && !abandoned && !passing; }

  bool Scaled() const { return Vec2(bitmap.width, bitmap.height) != ownSize; }
};

/// A decode on another thread, and the one handle that waits for it. Letting go of the handle
/// abandons the decode: one that waits is never begun, and one that runs stops within a row or a
/// scan, while the game goes on without waiting for it.
using Decoding = Background<FittedPicture>;

/// A picture that the screen can draw. It must not outlive its screen.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual Vec2 Size() const = 0;
  /// Whether it has its pixels: a page decoded ahead has them only once its decode has come.
  virtual bool Ready() const { return true; }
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
  /// Nor a file of more bytes: far more than any picture that a screen shows needs, even one of
  /// photographs.
  static constexpr std::size_t kLargestPictureBytes = 8 << 20;

  virtual ~Screen() = default;

  /// In pixels.
  virtual Vec2 Size() const = 0;
  /// From the bytes of an image file that is known to be sound; none when they are no image.
  virtual std::shared_ptr<Texture> DecodeTexture(std::string_view file) = 0;
  /// Decodes the picture file at `path`, which may come from outside, on another thread and to fit
  /// within `largest` pixels: a larger one is scaled down, keeping its shape, as it is decoded, so
  /// memory never holds it whole. The decoder's own reading of the file judges it: what is no
  /// picture, is damaged, is larger than `kLargestPictureSide` or `kLargestPictureBytes`, or would
  /// need more memory or time than a picture of its place, is refused. With `keepFitted`, a scaled
  /// one also comes as a file, as does one whose file is far larger than its pixels.
  virtual Decoding DecodeToFit(std::string path, Vec2 largest, bool keepFitted = false) = 0;
  /// A page of the content, which comes from a server: the screen may decode it while the game
  /// goes on, and waits for it, a bounded while, only in a frame that draws it. None for a file
  /// that is no page. A page larger than `largest` is scaled down to fit, keeping its shape.
  virtual std::shared_ptr<Texture> DecodeAhead(std::string file, Vec2 largest) {
    static_cast<void>(largest);
    return DecodeTexture(file);
  }
  virtual std::shared_ptr<Texture> MakeTexture(const Bitmap& bitmap) = 0;
  /// The list and its textures stay valid until the next frame begins.
  virtual void Present(const DrawList& frame) = 0;

  DisplayWishes wishes;
};

}  // namespace engine
