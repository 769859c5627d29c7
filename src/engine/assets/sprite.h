#pragma once

#include <array>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"

namespace engine {

class Texture;

/// Sheets are baked at two densities: for small screens, and for all others.
inline constexpr int kDensities = 2;
/// Texels for each canvas unit at each density, in sheets that do not say.
inline constexpr std::array<float, kDensities> kUsualDensities{0.7f, 1.3f};

/// The pages that a screen takes: those of the smallest density that gives each of its pixels a
/// texel where a sprite is drawn at its own size, or the largest where none does. Where that
/// density holds far more than the screen can show, its pages are decoded smaller, to `share` of
/// each side.
struct PageSize {
  int density = 0;
  float share = 1;
};
PageSize ChoosePageSize(Vec2 screenPixels, const std::array<float, kDensities>& densities);

/// One picture file of a sheet, decoded when the painter first asks for it.
class Page {
 public:
  /// Decoded to `share` of each side of its `pixels`.
  Page(std::string file, Vec2 pixels, float share = 1)
      : file_(std::move(file)), pixels_(pixels), share_(share) {}
  explicit Page(std::shared_ptr<Texture> texture) : texture_(std::move(texture)), tried_(true) {}

  /// None when the file cannot be read, which is logged once.
  const std::shared_ptr<Texture>& Get();
  void Release() { *this = Page(file_, pixels_, share_); }
  /// The size of its texture, within which its file is decoded.
  Vec2 TexturePixels() const;
  /// Of its texture; 0 for a page without a file.
  std::size_t Bytes() const {
    const Vec2 pixels = TexturePixels();
    return static_cast<std::size_t>(4.0 * pixels.x * pixels.y);
  }
  /// What `Release` would free and `Get` could decode again.
  std::size_t DecodedBytes() const { return texture_ ? Bytes() : 0; }
  const std::string& File() const { return file_; }

  long lastNeeded = 0;  ///< The painter's frame number.
  /// The fewest texels that a pixel of the screen got from it since it was decoded, across each
  /// axis, where the painter drew it largest.
  float leastTexelsPerPixel = std::numeric_limits<float>::infinity();

 private:
  std::string file_;
  Vec2 pixels_{0};
  float share_ = 1;
  std::shared_ptr<Texture> texture_;
  bool tried_ = false;
};

struct Sprite {
  struct Frame {
    std::shared_ptr<Page> page;
    Rect uv;
  };

  /// "<sheet>/<id>", or the path of a sheet that holds just one sprite.
  static Asset<Sprite> Read(const std::string& path);
  /// All of a texture, a unit for each pixel, with the pivot in the middle.
  static Asset<Sprite> Whole(std::shared_ptr<Texture> texture, std::string name = "");

  Vec2 Size() const { return bounds.Size(); }
  /// Its bounds around its pivot.
  Rect LocalBounds() const { return {bounds.min - pivot, bounds.max - pivot}; }
  /// The drawing's attribute data-<key>; empty when it has none.
  std::string_view Attribute(std::string_view key) const;

  std::string name;
  Rect bounds;          ///< Canvas units from the sheet's origin, y up.
  Vec2 pivot{0};        ///< Likewise.
  glm::vec4 border{0};  ///< Left, top, right, bottom.
  bool hidden = false;
  std::map<std::string, std::string, std::less<>> attributes;
  std::array<Frame, kDensities> frames;
  /// The density that this screen takes.
  int shown = 0;

  const Frame& Shown() const { return frames[shown]; }
};

/// The sprites of one drawing, back to front.
struct Sheet {
  static Asset<Sheet> Read(const std::string& path);

  const Sprite* Find(std::string_view name) const;
  void ReleaseTextures() const;

  Vec2 size{0};
  std::vector<Sprite> sprites;
  /// Of the first sprite of each name.
  std::map<std::string, std::size_t, std::less<>> index;
};

}  // namespace engine
