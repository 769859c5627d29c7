#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"

namespace engine {

class Texture;

/// Sheets are baked at two densities: for small screens, and for all others.
inline constexpr int kDensities = 2;

/// One picture file of a sheet, decoded when the painter first asks for it.
class Page {
 public:
  Page(std::string file, Vec2 pixels) : file_(std::move(file)), pixels_(pixels) {}
  explicit Page(std::shared_ptr<Texture> texture) : texture_(std::move(texture)), tried_(true) {}

  /// None when the file cannot be read, which is logged once.
  const std::shared_ptr<Texture>& Get();
  void Release() { *this = Page(file_, pixels_); }
  /// Of the texture that its file gives; 0 for a page without a file.
  std::size_t Bytes() const { return static_cast<std::size_t>(4.0 * pixels_.x * pixels_.y); }
  /// What `Release` would free and `Get` could decode again.
  std::size_t DecodedBytes() const { return texture_ ? Bytes() : 0; }

  long lastNeeded = 0;  ///< The painter's frame number.

 private:
  std::string file_;
  Vec2 pixels_{0};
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
